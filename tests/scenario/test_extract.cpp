// Extraction as the appraiser does it: a new report, Alt-X on comparable
// 1's page, the sample report named, comparable 1 taken over with its
// adjustments; the page shows it and leaving saves it.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/harness.h"

namespace {

TEST(Extraction, AComparableOfTheSampleComesIntoANewReport) {
    Install inst;
    // A new report opens at A-1-1: Up shows A-1's question (Esc is no answer,
    // Y goes on to B-1), F10 and E jump to comparable 1.
    RunResult r = inst.run({"FORMENT", "NEW.704"},
                           "Up Esc \"Y\" F10 \"E\" Alt-X \"sample\" Enter \"1\" Enter Enter "
                           "F3 \"Y\"");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const Screen* asked = nullptr;
    for (const Screen& s : r.screens)
        if (s.has("Extract Comp From Report") && s.has("Extract Adjustments (y/n):")) asked = &s;
    ASSERT_NE(asked, nullptr);
    const Screen& after = r.screens.at(asked - r.screens.data() + 1);
    EXPECT_EQ(after.row(0).substr(0, 7), "E-1-21 ");
    EXPECT_FALSE(after.has("Extract Comp From Report"));
    EXPECT_NE(after.row(2).find("2503 Larkspur Lane"), std::string::npos) << after.text;
    EXPECT_NE(after.row(5).find("132000"), std::string::npos) << after.text;
    std::string saved = inst.read("C:\\DATA\\NEW.704");
    EXPECT_NE(saved.find(std::string("2503 Larkspur Lane") + '\0'), std::string::npos);
}

}  // namespace
