#pragma once
// fixscope's resources as plain tables: dialog templates in dialog units, the
// menu bar, the accelerators and the string table. The window layer lays them
// out; nothing here depends on a window system.
#include <cstddef>
#include <span>

namespace fixres {

enum class ControlKind {
    Static, // left-aligned static text
    PushButton,
    AutoCheckBox, // toggles its own check state when clicked
    Edit,         // single-line edit, auto horizontal scroll
    ReadOnlyEdit,
    DropDownList, // list only, no typing
    DropDownCombo // editable combo box
};

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* caption;
    int x, y, width, height; // dialog units
    bool hidden;
    bool disabled;
    bool tabStop;
    bool sorted; // list boxes keep their items in alphabetical order
};

struct DialogTemplate {
    int id;
    const char* caption; // nullptr: no caption (a child panel)
    int width, height;   // dialog units
    const char* fontName;
    int fontPointSize;
    bool child;   // a child panel of the main window, otherwise a modal frame
    bool visible; // shown as soon as it is created
    std::span<const ControlTemplate> controls;
};

struct MenuItemTemplate {
    int id;
    const char* caption;
    bool grayed;
    // The drop-down menu the item is in ("&File"); null: an item of the bar
    // itself. Drop-down menus stand before the bar's own items, in the order
    // they first appear. A submenu is named after its menu and a slash
    // ("&View/&Position format").
    const char* popup = nullptr;
    // What a screen reader says the item does.
    const char* description = nullptr;
    // The items of one group are radio items: exactly one of them is checked.
    const char* radioGroup = nullptr;
};

struct AcceleratorTemplate {
    char key; // with Ctrl
    int command;
    bool shift = false; // with Ctrl and Shift
};

// Where a control that the template creates hidden stands once the window
// shows the engineering controls (--engineering): the template stacks them
// over the visible controls and under the log view, so they get rows of
// their own below the visible ones, in dialog units. Labels have no id and
// are named by their caption.
struct ControlPlacement {
    int id;              // IDC_STATIC for a label
    const char* caption; // the label's caption; nullptr for a control with an id
    int x, y, width, height;
};

// The engineering rows of the setup panel, and what they need below them.
std::span<const ControlPlacement> EngineeringPlacements(int dialogId);
// Top of the log view under the engineering rows, in dialog units.
inline constexpr int kEngineeringLogTop = 142;
// How much the setup panel (and the window) grows to hold the rows, in pixels.
inline constexpr int kEngineeringExtraHeight = 76;

// What assistive technology says of a control: its name and what it does.
// A null name leaves the name to the caption the control shows, which then
// follows a caption that changes (Start GPS reads Close GPS while the link is
// open).
struct ControlDescription {
    int id;
    const char* name;
    const char* description;
};

// Null when no dialog has that id.
const DialogTemplate* FindDialog(int id);
// Null when the dialog has no words for that control.
const ControlDescription* FindControlDescription(int dialogId, int controlId);
std::span<const MenuItemTemplate> MenuBar(int id);
std::span<const AcceleratorTemplate> Accelerators(int id);
// Null when the table holds no such string.
const char* LoadString(int id);

// Resource paths inside the compiled-in Qt resource file.
// The sky plot at scale 1, as tools/skyplot wrote it (the window draws its own
// for the screen's device pixel ratio with SkyPlotPicture).
inline constexpr const char* kSkyPlotBitmapPath = ":/fixscope/skyplot.png";
// The program icon in each size of the desktop's icon theme (%1: the size).
inline constexpr const char* kIconPath = ":/fixscope/icons/fixscope-%1.png";
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace fixres
