// kwell print's arguments and the print program's command line they make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwell/print.h"

namespace {

// Checks both halves of a print request: arguments parsed into a PrintRequest, where 0 means
// accepted and 2 a mistake, and the command line built from such a request to start the print
// program. The helper takes its strings by value, so argv points into writable copies that live
// until print_parse returns; no program name goes in front.
int parse(std::vector<std::string> args, PrintRequest* req, std::string* config) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return print_parse((int)argv.size(), argv.data(), req, config);
}

TEST(KwellPrint, ArgumentsAndTheirMistakes) {
    PrintRequest req;
    std::string config;
    ASSERT_EQ(parse({"--item", "c", "SAMPLE", "--copies", "3", "--printer", "2", "--config",
                     "/x/kwell.ini", "--pdf", "out/a.pdf"},
                    &req, &config),
              0);
    EXPECT_EQ(req.report, "SAMPLE");
    EXPECT_EQ(req.item, 'C');
    EXPECT_EQ(req.copies, 3);
    EXPECT_EQ(req.printer, 2);
    EXPECT_EQ(config, "/x/kwell.ini");
    EXPECT_EQ(req.pdf.front(), '/');  // made absolute where kwell started
    EXPECT_EQ(req.pdf.substr(req.pdf.size() - 10), "/out/a.pdf");
    const std::vector<std::string> wrong[] = {
        {},
        {"--item"},
        {"A.704", "--item", "J"},
        {"A.704", "--item", "AB"},
        {"A.704", "--copies", "0"},
        {"A.704", "--copies", "10"},
        {"A.704", "--printer", "6"},
        {"A.704", "--printer", "x"},
        {"A.704", "B.704"},
        {"A.704", "--draft"},
        {"MY REPORT"},
        {"A.704", "--pdf", ""},
    };
    for (const auto& args : wrong) {
        PrintRequest r;
        // back() on the empty argument list would be undefined, so that case prints an empty
        // label.
        EXPECT_EQ(parse(args, &r, &config), 2) << (args.empty() ? "" : args.back());
    }
}

TEST(KwellPrint, TheStatelineAsksForTheItemCopiesAndPrinter) {
    PrintRequest req;
    req.report = "SAMPLE.704";
    std::string at = std::string(26, '@');
    EXPECT_EQ(print_command(req, "FORMPRT"),
              "FORMPRT SAMPLE.704 C~A1~0101NF1F01FN0000FFFF~1~130~F000100~FF~01" + at + "~4");
    req.item = 'C';
    req.copies = 2;
    req.printer = 5;
    std::string line = print_command(req, "PRT");
    EXPECT_EQ(line, "PRT SAMPLE.704 C~C2~0101NF2F05FF0000FFFF~1~130~F000100~FF~01" + at + "~4");
    // Without program and report name this line has 73 characters, one under the bound: 25 through
    // FFFF, 20 more up to the at signs, 26 of those and 2 at the end.
    EXPECT_LE(line.size() - std::string("PRT SAMPLE.704 ").size(), 74u);
}

}  // namespace
