// QV_CRYPT: the key exchange between two ends, frame encryption with the
// per-frame IV and sequence numbers, self-decrypt mode, and key blobs of a
// wrong size. Each test runs its ends on threads of their own, as the
// module's state belongs to the thread.
#include <thread>

#include "tests/remote/remote_fixture.h"

namespace qvtest {
namespace {

using namespace qv::remote;

class SessionCrypt : public RemoteTest {};

// The application side's "KP" body (1001), the peer's "KS" body (1003,
// 1002) and its import (1004), all on the calling thread.
void exchange(CryptoControlBlock& app, CryptoControlBlock& peer) {
    unsigned char kp[254] = {};
    int32_t room = 250;
    std::memcpy(kp, &room, 4);
    ASSERT_EQ(crypt(app, kExportPublicKey, kp, sizeof kp), 0);
    int32_t blob;
    std::memcpy(&blob, kp, 4);
    ASSERT_EQ(blob, 148);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(kp + 4), 12), std::string("\x06\x02\x00\x00\x00\xa4\x00\x00RSA1", 12));
    ASSERT_EQ(crypt(peer, kImportPublicKey, kp, sizeof kp), 0);
    unsigned char ks[254] = {};
    std::memcpy(ks, &room, 4);
    ASSERT_EQ(crypt(peer, kMakeSessionKey, ks, sizeof ks), 0);
    int32_t word0, word1;
    std::memcpy(&word0, ks, 4);
    std::memcpy(&word1, ks + 4, 4);
    EXPECT_EQ(word0, 160);
    EXPECT_EQ(word1, 16);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ks + 8), 12),
              std::string("\x01\x02\x00\x00\x02\x66\x00\x00\x00\xa4\x00\x00", 12));
    ASSERT_EQ(crypt(app, kImportSessionKey, ks, sizeof ks), 0);
    EXPECT_EQ(std::memcmp(app.iv_base, peer.iv_base, 8), 0);
}

TEST_F(SessionCrypt, BothEndsExchangeKeysAndFramesInSequence) {
    std::thread([] {
        CryptoControlBlock app = zero_ccb(), peer = zero_ccb();
        exchange(app, peer);
        // Frames alternate: each end counts every frame of both directions.
        for (int i = 0; i < 4; ++i) {
            CryptoControlBlock& from = i % 2 ? peer : app;
            CryptoControlBlock& to = i % 2 ? app : peer;
            std::vector<unsigned char> buf(600);
            std::string text = "frame number " + std::to_string(i);
            int32_t n = static_cast<int32_t>(text.size());
            std::memcpy(buf.data(), &n, 4);
            std::memcpy(buf.data() + 4, text.data(), text.size());
            ASSERT_EQ(crypt(from, kEncryptFrame, buf.data(), buf.size()), 0);
            int32_t c;
            std::memcpy(&c, buf.data(), 4);
            EXPECT_EQ(c, 4 + (n / 8 + 1) * 8);
            uint32_t seq;
            std::memcpy(&seq, buf.data() + c, 4);
            EXPECT_EQ(seq, static_cast<uint32_t>(i));
            ASSERT_EQ(crypt(to, kDecryptFrame, buf.data(), buf.size()), 0);
            std::memcpy(&n, buf.data(), 4);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data() + 4), static_cast<size_t>(n)), text);
        }
        // A frame out of sequence decrypts, answers 100, and the count goes on.
        std::vector<unsigned char> buf(64);
        int32_t n = 5;
        std::memcpy(buf.data(), &n, 4);
        std::memcpy(buf.data() + 4, "hello", 5);
        app.sequence.set(9);
        ASSERT_EQ(crypt(app, kEncryptFrame, buf.data(), buf.size()), 0);
        EXPECT_EQ(crypt(peer, kDecryptFrame, buf.data(), buf.size()), 100);
        EXPECT_EQ(std::string(peer.message.bytes, 75),
                  std::string("Decrypted message sequence number does not match expected message number.\0", 75));
        EXPECT_EQ(peer.sequence.get(), 5u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data() + 4), 5), "hello");
        // A cipher text that is no whole number of blocks fails with 13.
        n = 11;
        std::memcpy(buf.data(), &n, 4);
        EXPECT_EQ(crypt(peer, kDecryptFrame, buf.data(), buf.size()), 13);
        EXPECT_NE(peer.status.get(), 0);
    }).join();
}

TEST_F(SessionCrypt, SelfDecryptModeKeepsTheSequence) {
    std::thread([] {
        CryptoControlBlock c = zero_ccb();
        EXPECT_EQ(crypt(c, kCryptOpen, nullptr, 0), 0);
        CryptoControlBlock peer = zero_ccb();
        exchange(c, peer);
        std::vector<unsigned char> buf(64);
        int32_t n = 3;
        std::memcpy(buf.data(), &n, 4);
        std::memcpy(buf.data() + 4, "abc", 3);
        ASSERT_EQ(crypt(c, kEncryptFrame, buf.data(), buf.size()), 0);
        EXPECT_EQ(c.sequence.get(), 0u);
        ASSERT_EQ(crypt(c, kDecryptFrame, buf.data(), buf.size()), 0);
        EXPECT_EQ(c.sequence.get(), 1u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data() + 4), 3), "abc");
        // Random bytes, and a dropped session key.
        int32_t count = 16;
        std::memcpy(buf.data(), &count, 4);
        EXPECT_EQ(crypt(c, kRandomBytes, buf.data(), buf.size()), 0);
        EXPECT_EQ(crypt(c, kDropSessionKey, nullptr, 0), 0);
        EXPECT_EQ(c.session_key.get(), 0u);
        // 1000 releases the context; the next request acquires a new one.
        EXPECT_EQ(crypt(c, kCryptClose, nullptr, 0), 0);
        std::memcpy(buf.data(), &count, 4);
        EXPECT_EQ(crypt(c, kRandomBytes, buf.data(), buf.size()), 0);
    }).join();
}

TEST_F(SessionCrypt, TheStoredExchangeKeyIsReused) {
    std::string blobs[2];
    for (std::string& blob : blobs) {
        std::thread([&] {
            CryptoControlBlock c = zero_ccb();
            unsigned char kp[254] = {};
            int32_t room = 250;
            std::memcpy(kp, &room, 4);
            ASSERT_EQ(crypt(c, kExportPublicKey, kp, sizeof kp), 0);
            blob.assign(reinterpret_cast<char*>(kp), 152);
            // Too little room for the blob: 3.
            room = 100;
            std::memcpy(kp, &room, 4);
            EXPECT_EQ(crypt(c, kExportPublicKey, kp, sizeof kp), 3);
            EXPECT_NE(c.status.get(), 0);
        }).join();
    }
    EXPECT_EQ(blobs[0], blobs[1]);
}

TEST_F(SessionCrypt, BlobsOfAWrongSizeFailWithinTheirBuffer) {
    std::thread([] {
        CryptoControlBlock app = zero_ccb(), peer = zero_ccb();
        // A public key blob that claims more than the buffer: 4.
        unsigned char kp[254] = {};
        int32_t room = 250;
        std::memcpy(kp, &room, 4);
        ASSERT_EQ(crypt(app, kExportPublicKey, kp, sizeof kp), 0);
        unsigned char copy[254];
        std::memcpy(copy, kp, sizeof kp);
        int32_t huge = 100'000, small = 40, negative = -7;
        for (int32_t claim : {huge, small, negative}) {
            std::memcpy(copy, &claim, 4);
            EXPECT_EQ(crypt(peer, kImportPublicKey, copy, sizeof copy), 4) << claim;
            EXPECT_NE(peer.status.get(), 0);
        }
        ASSERT_EQ(crypt(peer, kImportPublicKey, kp, sizeof kp), 0);
        unsigned char ks[254] = {};
        std::memcpy(ks, &room, 4);
        ASSERT_EQ(crypt(peer, kMakeSessionKey, ks, sizeof ks), 0);
        // Session key bodies whose words point past the 254 bytes: 10 or 11.
        struct Words {
            int32_t w0, w1;
        } bad[] = {{160, 100'000}, {100'000, 16}, {160, -20}, {12, 16}, {160, 0}};
        for (Words w : bad) {
            unsigned char body[254];
            std::memcpy(body, ks, sizeof body);
            std::memcpy(body, &w.w0, 4);
            std::memcpy(body + 4, &w.w1, 4);
            int32_t rc = crypt(app, kImportSessionKey, body, sizeof body);
            EXPECT_TRUE(rc == 10 || rc == 11) << w.w0 << "/" << w.w1 << " gave " << rc;
        }
        EXPECT_EQ(crypt(app, kImportSessionKey, ks, sizeof ks), 0);
    }).join();
}

}  // namespace
}  // namespace qvtest
