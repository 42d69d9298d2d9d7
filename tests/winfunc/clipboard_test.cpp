// The clipboard functions through the service: put, get and test under an
// application's format name, buffer sizes against the caller's items.
#include "runtime/winfunc/function_records.h"
#include "tests/winfunc/winfunc_fixture.h"

namespace qvtest {
namespace {

class ClipboardTest : public WinfuncTest {
protected:
    qv::winfunc::ClipboardRequest request(std::string_view name, int32_t size) {
        qv::winfunc::ClipboardRequest r;
        std::memset(&r, ' ', sizeof r);
        r.owner.set(0);
        r.format_name.set(name);
        r.buffer_size.set(size);
        r.data_size.set(-1);
        return r;
    }
};

TEST_F(ClipboardTest, PutGetAndTest) {
    auto test = request("MYDATA", 0);
    call(1003, &test);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-TEST clipboard does not contain data of specified format.");
    char data[100] = "0123456789";
    auto get = request("MYDATA", 100);
    call(1002, &get, data);
    EXPECT_EQ(rc(), 1) << "nothing of the format: nothing to do";
    EXPECT_EQ(get.data_size.get(), -1);

    auto put = request("MYDATA", 10);
    call_sized(1001, {{&put, sizeof put}, {data, sizeof data}});
    EXPECT_EQ(rc(), 1) << message();
    call(1003, &test);
    EXPECT_EQ(rc(), 1);
    char got[100];
    std::memset(got, '.', sizeof got);
    auto same_name = request("MYDATA  ", 100);
    call_sized(1002, {{&same_name, sizeof same_name}, {got, sizeof got}});
    EXPECT_EQ(rc(), 1);
    EXPECT_EQ(same_name.data_size.get(), 10);
    EXPECT_EQ(std::string(got, 11), "0123456789.");
    auto small = request("MYDATA", 5);
    call_sized(1002, {{&small, sizeof small}, {got, 5}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(small.data_size.get(), 10);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.");
    // PUT of nothing leaves the clipboard as it was.
    auto empty = request("MYDATA", 0);
    call(1001, &empty, data);
    EXPECT_EQ(rc(), 1);
    call(1003, &test);
    EXPECT_EQ(rc(), 1);
}

TEST_F(ClipboardTest, BufferSizesBeyondTheItemsAreRefused) {
    char data[100] = {};
    auto put = request("BIG", 200);
    call_sized(1001, {{&put, sizeof put}, {data, sizeof data}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-PUT source buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.");
    auto get = request("BIG", 32001);
    call_sized(1002, {{&get, sizeof get}, {data, sizeof data}});
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(message(), "FUNC-CLIPBOARD-GET target buffer is smaller than specified CLIPBOARD-BUFFER-SIZE.");
}

}  // namespace
}  // namespace qvtest
