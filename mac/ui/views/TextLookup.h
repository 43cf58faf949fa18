#pragma once

#include <QString>

#include <functional>

// Turns a message key ("NSHDOP") into its display text; an empty text when the key
// has none. The application wires this to its message-text table.
using TextLookup = std::function<QString(const QString& key)>;
