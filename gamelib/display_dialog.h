// The start-up display dialog on the desktop's toolkit: a modal window with a
// list of screen sizes, a list of detail levels and two check boxes. What it
// lists and what the choices mean belong to the caller.
#pragma once

#include <string>
#include <vector>

struct KDisplayDialogSetup {
    std::string caption;
    std::string heading;
    std::string question;
    std::string size_group;
    std::vector<std::string> sizes;
    int size_selected = 0;
    std::string detail_group;
    std::vector<std::string> details;
    int detail_selected = 0;
    std::string windowed_label;
    bool windowed = false;
    std::string always_label;
    bool always = false;
    std::string note;
    std::string ok_label;
    std::string quit_label;
};

struct KDisplayDialogChoice {
    int size = -1;    // the selected line, -1 none
    int detail = -1;  // the selected line, -1 none
    bool windowed = false;
    bool always = false;
};

enum class KDisplayDialogResult {
    ok,          // OK was pressed: the choice is filled in
    quit,        // Quit was pressed or the dialog was closed
    unavailable, // no desktop to show it on (or no toolkit): nothing asked
};

class KDisplayDialog {
public:
    static KDisplayDialogResult Show(const KDisplayDialogSetup& setup, KDisplayDialogChoice& choice);
};
