// One action of a person, one event, headless: the table's steps taken by
// the scripted user, the steps typed ahead taken one by one between the
// program's calls.
#include <string>

#include "qvplat/scripted_user.h"
#include "tests/panelwnd/one_action_table.h"

namespace qvtest::one_action {
namespace {

class ScriptedPerson : public Person {
public:
    explicit ScriptedPerson(const std::filesystem::path& home) : home_(home) {}
    void start(const std::string& script, int ahead, Panel&, const char* popup_answer) override {
        std::filesystem::create_directories(home_ / "script");
        write_file(home_ / "script" / "input", script);
        qvplat::reset_scripted_user();
        if (popup_answer) write_file(home_ / "script" / "popupmenu", std::string(popup_answer) + "\n");
        ahead_ = ahead;
    }
    void take_ahead() override {
        for (int step = 0; step < ahead_; ++step) EXPECT_TRUE(qvplat::scripted_user_step());
    }

private:
    std::filesystem::path home_;
    int ahead_ = 0;
};

class OneActionOneEventTest : public OneActionFixture {};

TEST_F(OneActionOneEventTest, EachActionGivesItsEventOnceInTurn) {
    ScriptedPerson person(home_.path());
    run_table(person);
}

}  // namespace
}  // namespace qvtest::one_action
