#pragma once
// A drawer: a panel that slides out of one edge of its parent window and stays
// docked to that edge while the window moves or resizes. It is a frameless tool
// window of its own, so opening it never changes the parent window's size.
//
// The drawer follows its content: showing the content opens the drawer and
// hiding it closes the drawer. The controllers of the drawers only show and hide
// their panels and never need to know how the drawer is made.
#include "DrawerEdge.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class Drawer : public QWidget {
    Q_OBJECT
  public:
    using Edge = DrawerEdge;

    // How long the slide takes. Zero places the drawer at once (tests).
    static void setSlideDuration(int milliseconds);
    static int slideDuration();

    // `parentWindow` is the window the drawer is docked to; it owns the drawer.
    Drawer(QWidget* parentWindow, Edge edge);

    // Puts the panel into the drawer (the drawer takes ownership). The drawer is
    // open exactly while the content is not hidden.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    // The edge the drawer belongs to, and the one it is docked to now: the
    // other side when there it stays on the screen and here it would not.
    Edge edge() const { return edge_; }
    Edge dockedEdge() const;
    bool isOpen() const;
    // Opening through open() or toggle() (a key, a menu item, a button) hands
    // the keyboard focus to the drawer's first control, so the user can go on
    // with the keys; Esc in the drawer gives the focus back to the window.
    void open();
    void close();
    void toggle();

    // The drawer takes the focus also when its panel is shown by the program
    // (the settings drawer opens by itself to ask for a port). Drawers shown
    // at start as part of the layout leave the focus in the window.
    void setTakesFocusWhenShown(bool takes) { takesFocusWhenShown_ = takes; }
    // The control that gets the focus when the drawer takes it, or nullptr
    // when the panel has none (the sky plot alone).
    QWidget* firstControl() const;

  signals:
    void openChanged(bool open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void contentShown(bool shown);
    void follow();
    void applyOpenness(double openness);
    void takeFocus();
    QRect fullGeometry() const;
    QSize panelSize() const;
    // The panel's size as placed: along its axis it may give up room down to
    // its minimum when the drawers on that axis do not fit the screen.
    QSize placedSize() const;
    QRect availableArea() const;
    // Moves the window so that it and its open drawers are on the screen.
    void keepOnScreen();

    QWidget* parentWindow_;
    Edge edge_;
    QPointer<QWidget> content_;
    QVariantAnimation slide_;
    double openness_ = 0.0;
    bool takesFocusWhenShown_ = false;
    bool focusWanted_ = false; // take the focus as soon as the drawer is on screen
};
