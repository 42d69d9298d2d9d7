// A whole session against the display-side test peer on its own thread:
// the key exchange, encrypted records both ways, a frame out of sequence,
// and the file transfer in both directions (fetch, "S" on repeat, a changed
// file, an empty file, "F", a file of two "FD" records).
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "tests/remote/remote_fixture.h"

namespace qvtest {
namespace {

// The part file this process writes a fetched copy into: beside the copy's folder.
std::string part_of(const std::string& copy) {
    return std::filesystem::path(copy).parent_path().string() + ".part." + std::to_string(::getpid());
}

using namespace qv::remote;
namespace fs = std::filesystem;

class DisplayPeerSession : public RemoteTest {
protected:
    // Runs `body` as the application side on a thread of its own, connected
    // to a started peer with the key exchange done (when encrypted).
    void session(DisplayPeer& peer, bool encrypted, const std::function<void(Nio&)>& body) {
        peer.start();
        std::thread([&] {
            Nio nio;
            CryptoControlBlock ccb = zero_ccb();
            ASSERT_EQ(nio.connect(peer.port()), 0) << nio.message();
            if (encrypted) {
                ASSERT_TRUE(application_key_exchange(nio, ccb));
            }
            body(nio);
            nio.send("BY");
            nio.call(kShutdown);
        }).join();
        peer.join();
    }
    static std::string fetch(FileFetcher& f, Nio& nio, const std::string& name) {
        char item[1024] = {};
        std::memcpy(item, name.data(), name.size());
        f.fetch(nio.b, item);
        return std::string(item, ::strnlen(item, sizeof item));
    }
    static void set_mtime(const fs::path& p, int64_t seconds) {
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), times, 0);
    }
    TempDir files_;
};

TEST_F(DisplayPeerSession, EncryptedRecordsTravelBothWays) {
    DisplayPeer peer((files_ / "peer-cache").string());
    session(peer, true, [&](Nio& nio) {
        for (size_t size : {3u, 2'000u, 70'000u, 524'275u}) {
            std::string record = "EC" + std::string(size - 2, 'e');
            record[size - 1] = 'm';
            ASSERT_EQ(nio.send(record), 0) << nio.message();
            EXPECT_EQ(nio.message().substr(0, 9), "SentEncr ");
            std::string back;
            ASSERT_EQ(nio.receive(back), 0) << nio.message();
            EXPECT_EQ(back, record);
        }
        EXPECT_EQ(nio.send(std::string(524'276, 'x')), -1);  // over the encrypted limit
    });
}

TEST_F(DisplayPeerSession, AFrameOutOfSequenceEndsWithHundred) {
    DisplayPeer peer((files_ / "peer-cache").string());
    peer.start();
    std::thread([&] {
        Nio nio;
        CryptoControlBlock ccb = zero_ccb();
        ASSERT_EQ(nio.connect(peer.port()), 0);
        ASSERT_TRUE(application_key_exchange(nio, ccb));
        ASSERT_EQ(nio.send("ECone"), 0);
        ccb.sequence.set(ccb.sequence.get() + 1);  // this end skips a number
        std::string back;
        EXPECT_EQ(nio.receive(back), -1);
        EXPECT_EQ(ccb.return_code.get(), 100);
        nio.call(kShutdown);
    }).join();
    peer.join();
}

TEST_F(DisplayPeerSession, FilesComeFromThePeerAndStayCurrent) {
    const fs::path served = files_ / "served";
    fs::create_directories(served);
    const fs::path big = served / "big.bin", empty = served / "empty.txt", secret = served / "secret.txt";
    std::string content(523'265, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 300);
    write_file(big, content);
    write_file(empty, "");
    write_file(secret, "not offered");
    set_mtime(big, 1'600'000'000);
    DisplayPeer peer((files_ / "peer-cache").string());
    for (const fs::path& p : {big, empty}) peer.offered().add(p.string());
    peer.offered().add((served / "missing.txt").string());
    const fs::path cache = files_ / "cache";

    session(peer, true, [&](Nio& nio) {
        FileFetcher fetcher(cache.string());
        // First fetch: two "FD" records, then "FE"; the copy has the peer's times.
        std::string local = fetch(fetcher, nio, big.string());
        ASSERT_FALSE(local.empty());
        std::string native = local;
        std::replace(native.begin(), native.end(), '\\', '/');
        EXPECT_EQ(fs::path(native).filename(), "big.bin");
        EXPECT_EQ(fs::path(native).parent_path().parent_path(), cache);
        EXPECT_EQ(read_file(native), content);
        struct stat st {};
        ASSERT_EQ(::stat(native.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtime, 1'600'000'000);
        EXPECT_EQ(fetcher.header().status.bytes[0], '?');
        EXPECT_FALSE(fs::exists(part_of(native)));

        // Again, unchanged: "S" and nothing written.
        set_mtime(native, 1'600'000'000);
        write_file(native + ".mark", "");
        EXPECT_EQ(fetch(fetcher, nio, big.string()), local);
        EXPECT_EQ(fetcher.header().status.bytes[0], 'S');
        EXPECT_EQ(read_file(native), content);

        // Changed on the peer: a new copy.
        write_file(big, "changed");
        set_mtime(big, 1'700'000'000);
        EXPECT_EQ(fetch(fetcher, nio, big.string()), local);
        EXPECT_EQ(read_file(native), "changed");

        // Empty file: an empty copy (no "FD").
        std::string e = fetch(fetcher, nio, empty.string());
        std::replace(e.begin(), e.end(), '\\', '/');
        EXPECT_TRUE(fs::exists(e));
        EXPECT_EQ(fs::file_size(e), 0u);
        // The serving end's message is blank-padded to the field's 80 characters.
        EXPECT_EQ(std::string(fetcher.header().message.view()), "End of file encountered" + std::string(57, ' '));

        // Not offered, or missing: "F", and no copy under the local path.
        for (const fs::path& p : {secret, served / "missing.txt"}) {
            std::string f = fetch(fetcher, nio, p.string());
            std::replace(f.begin(), f.end(), '\\', '/');
            EXPECT_EQ(fetcher.header().status.bytes[0], 'F');
            EXPECT_EQ(std::string(fetcher.header().message.view()).find('\0'), std::string::npos);
            EXPECT_FALSE(fs::exists(f));
        }
        // A name without a base name sends nothing and names no file.
        for (std::string bad : {std::string(""), std::string("dir/"), std::string("x\\.."), std::string("a/."),
                                std::string(1000, 'n')}) {
            EXPECT_EQ(fetch(fetcher, nio, bad), "") << bad;
        }
        // Two files with one base name keep two copies.
        const fs::path other = files_ / "other";
        fs::create_directories(other);
        write_file(other / "big.bin", "other big");
        peer.offered().add((other / "big.bin").string());
        std::string second = fetch(fetcher, nio, (other / "big.bin").string());
        EXPECT_NE(second, local);
        std::replace(second.begin(), second.end(), '\\', '/');
        EXPECT_EQ(read_file(second), "other big");
        EXPECT_EQ(read_file(native), "changed");

        // Another process's part file of the same copy is left alone: each
        // process writes its own.
        const std::string folder = fs::path(native).parent_path().string();
        write_file(folder + ".part.1", "another session's half");
        write_file(folder + ".part", "an older run's half");
        write_file(big, "changed once more");
        set_mtime(big, 1'720'000'000);
        EXPECT_EQ(fetch(fetcher, nio, big.string()), local);
        EXPECT_EQ(read_file(native), "changed once more");
        EXPECT_EQ(read_file(folder + ".part.1"), "another session's half");
        EXPECT_EQ(read_file(folder + ".part"), "an older run's half");

        // A copy that cannot be written: the answer is read to its "FE", the
        // stale copy goes, and the connection stays in step.
        fs::create_directories(part_of(native));
        write_file(big, "changed again");
        set_mtime(big, 1'750'000'000);
        EXPECT_EQ(fetch(fetcher, nio, big.string()), local);
        EXPECT_EQ(std::string(fetcher.header().message.bytes, 31), "Open OUTPUT failed; I/O error: ");
        EXPECT_FALSE(fs::exists(native));
        ASSERT_EQ(nio.send("ECstill in step"), 0);
        std::string echo;
        ASSERT_EQ(nio.receive(echo), 0);
        EXPECT_EQ(echo, "ECstill in step");
    });
}

// Names beyond ASCII, with blanks and quotes, and a base name at the 255
// bytes a file name can have: the copy keeps the name byte for byte, item 2
// names the copy that was made, and a second fetch in a row finds it current.
TEST_F(DisplayPeerSession, NamesOfEveryKindKeepTheirBytes) {
    std::string longest = "\u540d";
    while (longest.size() + 3 <= 251) longest += "\u540d";
    longest += std::string(255 - longest.size() - 4, 'x') + ".txt";
    ASSERT_EQ(longest.size(), 255u);
    const std::vector<std::pair<std::string, std::string>> names = {
        {"dossier \u00e9", "Caf\u00e9 \"q\" \u540d.txt"},
        {"two  blanks", " lead and trail "},
        {"quote's", "it's \"x\";y"},
        {"long", longest},
    };
    DisplayPeer peer((files_ / "peer-cache").string());
    for (const auto& [folder, base] : names) {
        fs::create_directories(files_ / folder);
        write_file(files_ / folder / base, "content of " + base);
        peer.offered().add((files_ / folder / base).string());
    }
    session(peer, true, [&](Nio& nio) {
        FileFetcher fetcher((files_ / "cache").string());
        for (const auto& [folder, base] : names) {
            const std::string given = (files_ / folder / base).string();
            const std::string local = fetch(fetcher, nio, given);
            std::string native = local;
            std::replace(native.begin(), native.end(), '\\', '/');
            // Trailing blanks are no part of a name the file wrappers keep.
            EXPECT_EQ(fs::path(native).filename().string(), base.substr(0, base.find_last_not_of(' ') + 1));
            EXPECT_EQ(read_file(native), "content of " + base) << base;
            // A second call in a row finds the copy current.
            EXPECT_EQ(fetch(fetcher, nio, given), local);
            EXPECT_EQ(fetcher.header().status.bytes[0], 'S') << base;
        }
    });
}

// A serving end of our own that answers one "FI" with "FD" pieces as large
// as a record carries (524,286 bytes plain, 524,273 encrypted), then "FE":
// the requester writes every piece whole and installs the copy.
TEST_F(DisplayPeerSession, PiecesAsLargeAsARecordCarriesMakeTheCopy) {
    for (bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        const size_t piece = static_cast<size_t>((encrypted ? kMaxEncryptedRecord : kMaxPlainRecord) - 2);
        std::string content(2 * piece + 5, '\0');
        for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 13 + i / 1000);
        const uint16_t port = free_port();
        std::thread peer = listening_peer(port, [&](Nio& nio) {
            CryptoControlBlock ccb = zero_ccb();
            std::string request;
            if ((encrypted && !display_key_exchange(nio, ccb)) || nio.receive(request) != 0) return;
            for (size_t at = 0; at < content.size(); at += piece)
                if (nio.send("FD" + content.substr(at, piece)) != 0) return;
            FileHeader end{};
            std::memcpy(&end, request.data() + 2, std::min(request.size() - 2, sizeof end));
            end.status.set("?");
            end.message.set("End of file encountered");
            end.last_write[0].set(0x2c5a7800u);
            end.last_write[1].set(0x01d6a2e0u);
            nio.send("FE" + std::string(reinterpret_cast<const char*>(&end), sizeof end));
            for (std::string record; nio.receive(record) == 0 && record != "BY";) {
            }
        });
        Nio nio;
        CryptoControlBlock ccb = zero_ccb();
        ASSERT_EQ(nio.connect(port), 0) << nio.message();
        if (encrypted) {
            ASSERT_TRUE(application_key_exchange(nio, ccb));
        }
        FileFetcher fetcher((files_ / (encrypted ? "cache-e" : "cache-p")).string());
        std::string local = fetch(fetcher, nio, "C:\\data\\big.bin");
        nio.send("BY");
        nio.call(kShutdown);
        peer.join();
        std::replace(local.begin(), local.end(), '\\', '/');
        ASSERT_FALSE(local.empty());
        EXPECT_EQ(fetcher.header().status.bytes[0], '?');
        EXPECT_EQ(read_file(local), content);
        EXPECT_FALSE(fs::exists(part_of(local)));
    }
}

TEST_F(DisplayPeerSession, ThePeerFetchesOfferedFilesOnly) {
    const fs::path mine = files_ / "mine.txt", hidden = files_ / "hidden.txt";
    write_file(mine, "application file");
    write_file(hidden, "hidden");
    DisplayPeer peer((files_ / "peer-cache").string(), false);
    session(peer, false, [&](Nio& nio) {
        OfferedFiles offered;
        offered.add(mine.string());
        for (const fs::path& p : {mine, hidden}) {
            ASSERT_EQ(nio.send("AF" + p.string()), 0);
            std::string record;
            ASSERT_EQ(nio.receive(record), 0);
            ASSERT_EQ(record.substr(0, 2), "FI");
            record.resize(2 + sizeof(FileHeader), '\0');
            ASSERT_TRUE(serve_file_request(nio.b, reinterpret_cast<const unsigned char*>(record.data() + 2),
                                           sizeof(FileHeader), offered));
            ASSERT_EQ(nio.receive(record), 0);
            ASSERT_EQ(record.substr(0, 2), "AR");
            std::string local = record.substr(2);
            std::replace(local.begin(), local.end(), '\\', '/');
            if (p == mine) {
                EXPECT_EQ(read_file(local), "application file");
            } else {
                EXPECT_FALSE(fs::exists(local));
            }
        }
    });
}

TEST_F(DisplayPeerSession, TracedSessionsLogNoDecryptedData) {
    qvplat::set_env("QV_NIO", "5F");
    DisplayPeer peer((files_ / "peer-cache").string());
    session(peer, true, [&](Nio& nio) {
        ASSERT_EQ(nio.send("ECSECRETPASSWORD"), 0);
        std::string back;
        ASSERT_EQ(nio.receive(back), 0);
    });
    std::string log = read_file(qv::trace::event_log_path());
    EXPECT_NE(log.find("Extracted:   (Buf/Packed/RecLng)"), std::string::npos);
    EXPECT_NE(log.find("<data not logged>"), std::string::npos);
    EXPECT_EQ(log.find("SECRET"), std::string::npos);
    qvplat::unset_env("QV_NIO");
}

extern "C" int QV_XFER(void* cell, void* name);

TEST_F(DisplayPeerSession, TheExportedEntryKeepsItsFirstBlock) {
    reset_file_transfer_for_testing();
    fs::create_directories(files_ / "config");
    qvplat::set_env("XDG_CONFIG_HOME", (files_ / "config").string());
    qvplat::set_env("QV_XFER", "5F");
    write_file(files_ / "chime.wav", "RIFF");
    DisplayPeer peer((files_ / "peer-cache").string());
    peer.offered().add((files_ / "chime.wav").string());
    session(peer, true, [&](Nio& nio) {
        uint32_t cell = session_block_handle(nio.b), other = 12345;
        for (uint32_t* c : {&cell, &other}) {
            char name[1024] = {};
            std::string peer_name = (files_ / "chime.wav").string();
            std::memcpy(name, peer_name.data(), peer_name.size());
            QV_XFER(c, name);
            // The block's data length is left at the bytes after the last
            // record's type: the "FE" header without the NULs that did not travel.
            EXPECT_EQ(nio.b.data_length.get(), static_cast<int32_t>(105 + peer_name.size()));
            std::string local(name, ::strnlen(name, sizeof name));
            std::replace(local.begin(), local.end(), '\\', '/');
            ASSERT_EQ(local.rfind((files_ / "config" / "Temp_Tavolin_Cache").string(), 0), 0u) << local;
            EXPECT_EQ(read_file(local), "RIFF");
        }
        release_session_block(cell);
    });
    qvplat::unset_env("XDG_CONFIG_HOME");
    qvplat::unset_env("QV_XFER");
    reset_file_transfer_for_testing();
    const std::string log = read_file(qv::trace::event_log_path());
    EXPECT_NE(log.find("Sending file request"), std::string::npos) << log;
    EXPECT_NE(log.find("FILE-REQ (payload/package/TcpSize) +0000001129         +0000001131    +0000001139    FI"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("FILE-RECV(payload/package/TcpSize) +0000000004         +0000000006    +0000000014    FD"),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace qvtest
