#pragma once

// The main window as every test of app/ makes it: on a log, or on the untitled one, with a file
// chooser that the test answers instead of the desktop's dialog.

#include "app/datetreeview.h"
#include "app/korvaloframe.h"
#include "fakefilechooser.h"

#include <memory>
#include <optional>

/** The main window on `path`, or the untitled log with none; `chooser`, when given, learns its file chooser. */
inline std::unique_ptr<KorvaloFrame> frameOn(const std::optional<QString>& path, FakeFileChooser** chooser = nullptr)
{
    auto fake = std::make_unique<FakeFileChooser>();
    if (chooser)
        *chooser = fake.get();
    return std::make_unique<KorvaloFrame>(path, std::move(fake));
}

/** A point of the tree's empty space, below its nodes, where a log may be dropped. */
inline QPoint emptySpace(const KorvaloFrame& frame)
{
    return QPoint(5, frame.tree()->viewport()->height() - 5);
}
