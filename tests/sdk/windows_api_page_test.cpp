// docs/windows-api.md against the headers a program includes, so that
// neither changes without the other. What <windows.h>, <mmsystem.h> and
// <windowsx.h> declare is taken from the C compiler itself: the functions
// from its -aux-info list, the macros and the code from the preprocessed
// text, each kept only where it comes from one of our headers. Every function, function-
// like macro and type must have a row of its own in one of the page's tables
// (those whose first column is "name"), and every constant its row or a group
// row such as `WM_*` or `*_CHARSET`; every name in a row marked "yes",
// "partly" or "stub" must be declared, and none marked "no" (what the layer
// does not have).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_tree.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs a shell command; its standard output, or a failure of the test.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

// A name the headers declare: its kind and the header it is in.
struct Declared {
  std::string kind;    // "function", "macro", "constant" or "type"
  std::string header;  // relative to platform/
};
using Declarations = std::map<std::string, Declared>;

// The names of each typedef in STATEMENT ("typedef ... A, *B"), its braces
// already taken out: the identifier a declarator ends with, or the one in
// "(* NAME)" of a function pointer type.
std::vector<std::string> TypedefNames(const std::string& statement) {
  static const std::regex pointerToFunction(R"(\(\s*\*\s*(\w+)\s*\)\s*\()");
  static const std::regex lastIdentifier(R"((\w+)\s*(\[[^\]]*\])?\s*$)");
  std::smatch match;
  if (std::regex_search(statement, match, pointerToFunction)) return {match[1]};
  std::vector<std::string> names;
  std::stringstream declarators(statement);
  for (std::string declarator; std::getline(declarators, declarator, ',');) {
    if (std::regex_search(declarator, match, lastIdentifier)) names.push_back(match[1]);
  }
  return names;
}

// Everything <windows.h>, <mmsystem.h> and <windowsx.h> declare in our
// headers. The layer's own helper macros (VARNGL_*) are not part of the API.
Declarations DeclaredNames() {
  const std::string platform = tree::SourceDir() + "/platform/";
  const std::string work = testing::TempDir() + "windows_api_page";
  const std::string probe = work + ".c";
  std::ofstream(probe) << "#include <windows.h>\n#include <mmsystem.h>\n#include <windowsx.h>\n";
  const std::string compile = std::string(VARNGL_C_COMPILER) + " -std=c11 -I" + platform + "sdk -I" + platform + " ";
  Declarations declared;
  auto ours = [&](const std::string& path) { return path.rfind(platform, 0) == 0; };
  auto add = [&](const std::string& name, const std::string& kind, const std::string& path) {
    if (name.rfind("VARNGL_", 0) != 0) declared[name] = {kind, path.substr(platform.size())};
  };

  // Functions: "/* FILE:LINE:NC */ extern TYPE NAME (PARAMETERS);"
  Run(compile + "-fsyntax-only -aux-info " + work + ".aux " + probe);
  static const std::regex function(R"(^/\* (\S+):\d+:\w+ \*/ .*?(\w+) \()");
  std::stringstream aux(ReadFile(work + ".aux"));
  for (std::string line; std::getline(aux, line);) {
    std::smatch match;
    if (std::regex_search(line, match, function) && ours(match[1])) add(match[2], "function", match[1]);
  }

  // Macros and types: the preprocessed text, whose line markers say which
  // file each line comes from.
  static const std::regex marker(R"re(^# \d+ "([^"]+)")re");
  static const std::regex define(R"(^#define (\w+)(\()?)");
  static const std::regex undef(R"(^#undef (\w+))");
  std::map<std::string, std::string> code;  // file -> its declarations
  std::string file;
  std::stringstream preprocessed(Run(compile + "-E -dD " + probe));
  for (std::string line; std::getline(preprocessed, line);) {
    std::smatch match;
    if (std::regex_search(line, match, marker)) {
      file = match[1];
    } else if (!ours(file)) {
      continue;
    } else if (std::regex_search(line, match, define)) {
      add(match[1], match[2].matched ? "macro" : "constant", file);
    } else if (std::regex_search(line, match, undef)) {
      declared.erase(match[1]);
    } else if (line.rfind('#', 0) != 0) {
      code[file] += line + "\n";
    }
  }
  for (const auto& [path, text] : code) {
    // Statements at brace depth 0, each without what its braces hold.
    std::string statement;
    int depth = 0;
    for (char c : text) {
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        --depth;
      } else if (depth == 0 && c == ';') {
        static const std::regex typedefStatement(R"(^\s*typedef\s)");
        if (std::regex_search(statement, typedefStatement)) {
          for (const std::string& name : TypedefNames(statement)) add(name, "type", path);
        }
        statement.clear();
      } else if (depth == 0) {
        statement += c == '\n' ? ' ' : c;
      }
    }
  }
  return declared;
}

// A row of one of the page's tables of names.
struct Row {
  std::vector<std::string> names;  // `Name`, `Name()`, `PREFIX*` or `*SUFFIX`, as written
  std::string status;              // yes, partly, stub or no
  int line;
};

std::vector<Row> PageRows(const std::string& page) {
  static const std::regex name(R"(`(\*?[A-Za-z_][A-Za-z0-9_]*(\(\)|\*)?)`)");
  std::vector<Row> rows;
  std::stringstream lines(page);
  bool inTable = false, namesTable = false;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.rfind('|', 0) != 0) {
      inTable = false;
      continue;
    }
    std::vector<std::string> cells;
    std::stringstream cellText(line.substr(1));
    for (std::string cell; std::getline(cellText, cell, '|');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    if (!inTable) {  // the header row
      inTable = true;
      namesTable = !cells.empty() && cells[0] == "name";
      continue;
    }
    if (!namesTable || cells.size() < 2 || cells[0].rfind("---", 0) == 0) continue;
    Row row{{}, cells[1], number};
    for (std::sregex_iterator it(cells[0].begin(), cells[0].end(), name), end; it != end; ++it) {
      row.names.push_back((*it)[1]);
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(WindowsApiPage, ListsWhatTheHeadersDeclareAndNothingElse) {
  const Declarations declared = DeclaredNames();
  const std::string pagePath = tree::SourceDir() + "/docs/windows-api.md";
  const std::vector<Row> rows = PageRows(ReadFile(pagePath));
  ASSERT_GT(declared.size(), 100u) << "the headers were not read";
  ASSERT_FALSE(rows.empty()) << pagePath << " has no table whose first column is \"name\"";

  // A group pattern, PREFIX* or *SUFFIX, and whether it covers a name.
  auto covers = [](const std::string& group, const std::string& name) {
    const std::string fixed = group.front() == '*' ? group.substr(1) : group.substr(0, group.size() - 1);
    if (name.size() <= fixed.size()) return false;
    return group.front() == '*' ? name.compare(name.size() - fixed.size(), fixed.size(), fixed) == 0
                                : name.compare(0, fixed.size(), fixed) == 0;
  };
  std::set<std::string> listed, groups;
  for (const Row& row : rows) {
    const std::string where = "docs/windows-api.md:" + std::to_string(row.line) + ": ";
    EXPECT_TRUE(row.status == "yes" || row.status == "partly" || row.status == "stub" ||
                row.status == "no")
        << where << "status \"" << row.status << "\" is none of yes, partly, stub, no";
    EXPECT_FALSE(row.names.empty()) << where << "a row without a `name`";
    for (std::string name : row.names) {
      if (name.front() == '*' || name.back() == '*') {
        groups.insert(name);
        bool any = false;
        for (const auto& [declaredName, what] : declared) {
          any = any || (what.kind == "constant" && covers(name, declaredName));
        }
        EXPECT_TRUE(any) << where << "no constant the headers declare matches " << name;
        continue;
      }
      if (name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0) name.resize(name.size() - 2);
      EXPECT_TRUE(listed.insert(name).second) << where << name << " has more than one row";
      const auto found = declared.find(name);
      if (row.status == "no") {
        EXPECT_TRUE(found == declared.end())
            << where << name << " is marked missing, but " << found->second.header << " declares it";
      } else {
        EXPECT_TRUE(found != declared.end()) << where << name << " is listed, but no header declares it";
      }
    }
  }

  for (const auto& [name, what] : declared) {
    if (listed.count(name) != 0) continue;
    bool grouped = false;
    for (const std::string& group : groups) grouped = grouped || covers(group, name);
    if (what.kind == "constant" && grouped) continue;
    ADD_FAILURE() << what.header << " declares the " << what.kind << " " << name
                  << ", which no row of docs/windows-api.md lists"
                  << (what.kind == "constant" ? " (nor a group row such as `PREFIX_*` or `*_SUFFIX`)" : "");
  }
}

}  // namespace
