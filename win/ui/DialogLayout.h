#pragma once
// Builds a dialog's controls from its resource template: each control becomes
// a Qt widget placed in pixels (dialog units times the panel font's base
// units), registered under its id, hidden, disabled and in the tab order as
// the template says. Buttons and check boxes report a click to the dialog as
// WM_COMMAND with their id in the low word.
#include "ResourceTables.h"

#include <QString>

class QWidget;

namespace fixui {

class Window;

// Pixels per dialog unit for the template font "System" 10, whose base units
// are 8 x 16 pixels (a dialog unit is a quarter of the width, an eighth of the height).
inline constexpr int kDialogUnitX = 2;
inline constexpr int kDialogUnitY = 2;
// A closed drop-down list is as high as an edit field, whatever the template
// gives as the height of its open list.
inline constexpr int kComboHeightUnits = 12;

void LayOutDialog(Window& dialog, const fixres::DialogTemplate& tpl);

// Gives `control` the accessible name and description that the resources
// hold for control `controlId` of dialog `dialogId`, with `note` (why the
// control is off, say) after the description. Nothing without such words.
void DescribeControl(QWidget& control, int dialogId, int controlId, const QString& note = {});

// Shows the controls that the template creates hidden (the engineering set).
void ShowEngineeringControls(Window& dialog);

// Moves the controls that the template creates hidden to `placements`
// (dialog units), so that each can be seen and clicked; a label is found by
// its caption. Controls without a placement stay where they are.
void PlaceEngineeringControls(Window& dialog, std::span<const fixres::ControlPlacement> placements);

} // namespace fixui
