// Global memory below 2 GiB, virtual memory, pointer checks, global atoms
// shared by processes, and their wrappers.
#include "kernel_fixture.h"

#include "qvplat/last_error.h"
#include "qvplat/memory.h"
#include "runtime/syscall/memory.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {
namespace {

using namespace win;

class MemoryTest : public KernelTest {
protected:
    void TearDown() override {
        // This runs before the base teardown, while QV_HOME still names the test's own folder; the
        // base class then restores the caller's value.
        qvplat::atoms_reset();
        KernelTest::TearDown();
    }
};

TEST_F(MemoryTest, GlobalBlocksAreAddressableThroughTheirHandles) {
    int32_t flags = GMEM_MOVEABLE, size = 100, handle = 0, rc = 0;
    qv::entry::QX_GLOBALALLOC(&record_, &flags, &size, &handle);
    ASSERT_GT(handle, 0) << "a handle below 2 GiB, positive as a signed number";
    int32_t address = 0;
    qv::entry::QX_GLOBALLOCK(&record_, &handle, &address);
    EXPECT_EQ(address, handle);
    auto* bytes = static_cast<unsigned char*>(qvplat::address_pointer(static_cast<uint32_t>(address)));
    EXPECT_EQ(bytes[99], 0) << "zeroed";
    std::memset(bytes, 'A', 100);
    // A second lock on the same block. Locks are counted, so of the two unlocks below the first
    // goes from 2 to 1 and reports nonzero, and the second reaches 0.
    qv::entry::QX_GLOBALLOCK(&record_, &handle, &address);
    qv::entry::QX_GLOBALUNLOCK(&record_, &handle, &rc);
    EXPECT_NE(rc, 0) << "a lock remains";
    qv::entry::QX_GLOBALUNLOCK(&record_, &handle, &rc);
    EXPECT_EQ(rc, 0);

    // Growing from 100 to 5000 bytes may move the block, so from here on only the new handle and a
    // pointer taken from it are used. The old content, bytes 0 to 99, must come along, and the
    // added part starts zeroed at byte 100.
    int32_t bigger = 5000, moved = 0, moveable = GMEM_MOVEABLE;
    qv::entry::QX_GLOBALREALLOC(&record_, &handle, &bigger, &moveable, &moved);
    ASSERT_GT(moved, 0);
    auto* now = static_cast<unsigned char*>(qvplat::address_pointer(static_cast<uint32_t>(moved)));
    EXPECT_EQ(now[0], 'A');
    EXPECT_EQ(now[99], 'A');
    EXPECT_EQ(now[100], 0);
    // Any address within the block leads back to its handle, here one 10 bytes past the start.
    int32_t inside = moved + 10, found = 0, got_size = 0;
    qv::entry::QX_GLOBALHANDLE(&record_, &inside, &found);
    EXPECT_EQ(found, moved);
    qv::entry::QX_GLOBALSIZE(&record_, &moved, &got_size);
    EXPECT_EQ(got_size, 5000);
    // Success gives 0 and failure gives the handle back, so freeing the same handle twice shows
    // both results.
    qv::entry::QX_GLOBALFREE(&record_, &moved, &rc);
    EXPECT_EQ(rc, 0);
    qv::entry::QX_GLOBALFREE(&record_, &moved, &rc);
    EXPECT_EQ(rc, moved) << "not a block any more";
    EXPECT_EQ(last_error(), static_cast<int32_t>(ERROR_INVALID_HANDLE)) << "captured at every level";

    // A fixed block grows in place or not at all.
    HANDLE a = GlobalAlloc(GMEM_FIXED, 64), b = GlobalAlloc(GMEM_FIXED, 64);
    // Without the moveable flag the block has to stay at its address. The refused call leaves it
    // allocated at its old size, which is why it is still freed below.
    EXPECT_EQ(GlobalReAlloc(a, 100000, 0), 0u);
    GlobalFree(b);
    GlobalFree(a);

    // A size that cannot be had: 0 and the error kept, without tracing.
    int32_t huge = 0x7FFFFFFF, none = -5;
    qv::entry::QX_GLOBALALLOC(&record_, &flags, &huge, &none);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(last_error(), static_cast<int32_t>(ERROR_NOT_ENOUGH_MEMORY));
    // GlobalFree of handle 0 calls nothing and leaves the result item.
    int32_t zero = 0, left = 0;
    qv::entry::QX_GLOBALFREE(&record_, &zero, &left);
    EXPECT_EQ(left, 0);
}

TEST_F(MemoryTest, HeapWalkVisitsTheBlocks) {
    HANDLE a = GlobalAlloc(0, 10), b = GlobalAlloc(0, 20);
    int32_t heap = 0;
    qv::entry::QX_GETPROCESSHEAP(&record_, &heap);
    char entry[30] = {};
    int32_t rc = 0, seen = 0;
    // The zeroed entry starts the walk, and each call continues from what the previous one left in
    // it, so it must not be cleared between calls. The upper limit ends a walk that never reports
    // its end.
    for (int i = 0; i < 100000; ++i) {
        qv::entry::QX_HEAPWALK(&record_, &heap, entry, &rc);
        if (rc == 0) break;
        uint32_t data = 0;
        std::memcpy(&data, entry, 4);
        // The entry's first four bytes hold the block's address, which for these fixed blocks
        // equals the handle. A total of 2 means that neither block was missed or visited twice.
        seen += data == a || data == b;
    }
    EXPECT_EQ(seen, 2);
    GlobalFree(a);
    GlobalFree(b);
}

TEST_F(MemoryTest, VirtualMemoryWorksInA64BitProcess) {
    int32_t base = 0, size = 65536, type = MEM_RESERVE | MEM_COMMIT, protection = PAGE_READWRITE, address = 0;
    qv::entry::QX_VIRTUALALLOC(&record_, &base, &size, &type, &protection, &address);
    ASSERT_GT(address, 0) << "a real address is not a failure";
    // Writing the last of the 65536 bytes shows that the range is usable to its end.
    static_cast<char*>(qvplat::address_pointer(static_cast<uint32_t>(address)))[65535] = 1;
    // A release takes the base address with a size of 0 and gives up the whole range, so repeating
    // it fails with 0.
    int32_t zero = 0, release = MEM_RELEASE, rc = 0;
    qv::entry::QX_VIRTUALFREE(&record_, &address, &zero, &release, &rc);
    EXPECT_EQ(rc, 1);
    qv::entry::QX_VIRTUALFREE(&record_, &address, &zero, &release, &rc);
    EXPECT_EQ(rc, 0);
}

TEST_F(MemoryTest, PointerChecksTestTheItemItself) {
    char cell[440] = {};
    int32_t size = sizeof cell, rc = -1;
    qv::entry::QX_ISBADREADPTR(&record_, cell, &size, &rc);
    EXPECT_EQ(rc, 0);
    qv::entry::QX_ISBADWRITEPTR(&record_, cell, &size, &rc);
    EXPECT_EQ(rc, 0);
    void* page = mmap(nullptr, 8192, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    munmap(static_cast<char*>(page) + 4096, 4096);  // nothing mapped right after the page
    int32_t page_size = 4096;
    // Nonzero means a bad pointer. The page is mapped for reading only, so the write check must
    // refuse what the read check below accepts.
    qv::entry::QX_ISBADWRITEPTR(&record_, page, &page_size, &rc);
    EXPECT_NE(rc, 0);
    qv::entry::QX_ISBADREADPTR(&record_, page, &page_size, &rc);
    EXPECT_EQ(rc, 0);
    page_size = 8192;  // runs past the mapping
    qv::entry::QX_ISBADREADPTR(&record_, page, &page_size, &rc);
    EXPECT_NE(rc, 0);
    munmap(page, 4096);
}

TEST_F(MemoryTest, GlobalAtomsAreSharedByTheProcessesOfOneHome) {
    Field<255> name("QV32:/usr/bin/app:MAIN");
    int16_t atom = 0;
    qv::entry::QX_GLOBALADDATOM(&record_, name, &atom);
    // Named atoms start at 0xC000, which is negative in a signed 16-bit item, hence the cast
    // before comparing.
    EXPECT_GE(static_cast<uint16_t>(atom), 0xC000);
    // This adds a second reference to the same atom, so two deletes are needed below before the
    // name is gone.
    EXPECT_EQ(GlobalAddAtomA("qv32:/USR/BIN/APP:main"), static_cast<uint16_t>(atom)) << "names compare without case";
    // Drops what this process holds of the atom table. The lookups after it still have to find the
    // atom, so they depend on the shared state of the home.
    qvplat::atoms_reset();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child reports through its exit code, as a failed expectation there would not reach the
    // parent, and _exit keeps it from running the exit handlers it inherited.
    if (pid == 0) _exit(GlobalFindAtomA("QV32:/usr/bin/app:MAIN") == static_cast<uint16_t>(atom) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    int16_t result = -1;
    qv::entry::QX_GLOBALDELETEATOM(&record_, &atom, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NE(GlobalFindAtomA("QV32:/usr/bin/app:MAIN"), 0) << "one reference is left";
    qv::entry::QX_GLOBALDELETEATOM(&record_, &atom, &result);
    EXPECT_EQ(result, 0);
    qv::entry::QX_GLOBALFINDATOM(&record_, name, &result);
    EXPECT_EQ(result, 0);
    // As with GlobalFree, a failed delete gives back the value passed in, and 0 means success.
    qv::entry::QX_GLOBALDELETEATOM(&record_, &atom, &result);
    EXPECT_EQ(result, atom) << "no such atom any more";
    // A name of "#" and digits stands for that number itself, so the result lies below 0xC000.
    EXPECT_EQ(GlobalAddAtomA("#42"), 42);
    // 256 characters are one more than an atom name may have.
    EXPECT_EQ(GlobalAddAtomA(std::string(256, 'a').c_str()), 0);
}

}  // namespace
}  // namespace qvtest
