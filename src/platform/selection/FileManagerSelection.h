// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class QWindow;

// The files selected in the file manager, as absolute paths. On X11, when the active window is
// a file manager we know, it is asked to copy its selection (the hot key's keys released
// first), the copied file list is read and the user's clipboard is put back as it was.
// Otherwise a file list already on the clipboard serves.
namespace FileManagerSelection {

// Possibly empty; never fails towards the caller: a failure is logged and gives an empty list.
QStringList selectedPaths();

// Whether the clipboard is handed only to the focused window (Wayland), so that it must be
// read through a FocusedSelectionRead once a window of ours has the focus.
bool clipboardNeedsFocus();

// The file list on the clipboard as this process sees it now.
QStringList clipboardFileList();

} // namespace FileManagerSelection

// Reads the clipboard's file list once the program holds the keyboard focus: Wayland hands the
// clipboard only to the focused client, so read without it the copied files go unseen. The
// caller brings a window up; the read happens at once if the program has the focus already,
// else the moment it gets it, or not at all when it does not come within the patience.
class FocusedSelectionRead : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultPatience{15000};

    using Reader = std::function<QStringList()>;
    // read: the focus came and the clipboard was read (paths may still be empty).
    using Done = std::function<void(const QStringList& paths, bool read)>;

    explicit FocusedSelectionRead(Reader reader = FileManagerSelection::clipboardFileList,
                                  std::chrono::milliseconds patience = defaultPatience,
                                  QObject* parent = nullptr);

    // done runs once: with what was read, or unread when the focus never came. A request while
    // one waits takes its place, so one press is never read twice.
    void request(Done done);
    bool isWaiting() const { return static_cast<bool>(m_done); }

private:
    void focusChanged(QWindow* window);
    void finish(const QStringList& paths, bool read);

    Reader m_reader;
    Done m_done;
    QTimer m_patience;
};
