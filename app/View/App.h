// Start-up of the application: the command line, the hand-over file and the
// language, before any page exists.
#pragma once

#include <string>
#include <vector>

namespace View {

class App {
  public:
    // Fills DataManager's ArgumentData from the arguments, the program path first.
    static void ArgAnalysis(const std::vector<std::string>& arguments);
    static bool LoadInputFileListJson(const std::string& path);
    // The whole start-up before the window: false when no hand-over file was
    // named, in which case there is nothing to show.
    static bool Start(const std::vector<std::string>& arguments);
};

}  // namespace View
