#pragma once
// The edge of its window that a drawer docks to. On its own so that the
// placement geometry can name an edge without the drawer widget.

enum class DrawerEdge { Left, Right, Top, Bottom };
