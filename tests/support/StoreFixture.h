// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakeClock.h"
#include "FakeDesktopServices.h"
#include "FakeThemeApplier.h"
#include "FakeTrash.h"
#include "core/engine/EphemoraStore.h"
#include "core/files/FileSystem.h"
#include "core/storage/AppPaths.h"
#include "core/storage/DataFolderLock.h"
#include "core/storage/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A data home in a temporary folder, a fake clock and fake desktop services, with the two
// stores built on them on request (so a test can prepare the data files first).
struct StoreFixture {
    QTemporaryDir root;
    FakeClock clock;
    FakeTrash trash;
    FakeDesktopServices desktop;
    FakeThemeApplier theme;
    // The data folder held as the program holds it, once holdDataFolder() took it: the stores
    // made afterwards write the temporaries of their moves down in its journal. It outlives
    // them.
    std::unique_ptr<DataFolderLock> lock;
    std::unique_ptr<SettingsStore> settingsStore;
    std::unique_ptr<EphemoraStore> store;

    StoreFixture()
        : trash(root.path() + QStringLiteral("/fake-trash"))
    {
    }

    // Beside the test's files unless a test puts it elsewhere (on another file system).
    QString dataHomeOverride;
    QString dataHome() const
    {
        return dataHomeOverride.isEmpty() ? root.path() + QStringLiteral("/data")
                                          : dataHomeOverride;
    }
    AppPaths paths() const { return AppPaths(dataHome()); }
    QString dataFolder() const { return dataHome() + QStringLiteral("/Ephemora"); }
    QString dataFile(const QString& name) const { return dataFolder() + u'/' + name; }
    QString recoveryFolder() const { return dataFolder() + QStringLiteral("/Recovery"); }

    // A folder for the test's own files, beside the data home.
    QString work(const QString& relative = {}) const
    {
        const QString folder = root.path() + QStringLiteral("/work");
        QDir().mkpath(folder);
        return relative.isEmpty() ? folder : folder + u'/' + relative;
    }

    QString makeFile(const QString& relative, const QByteArray& content = "x") const
    {
        const QString path = work(relative);
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            qFatal("cannot write test file");
        }
        return path;
    }

    QString makeFolder(const QString& relative) const
    {
        const QString path = work(relative);
        QDir().mkpath(path);
        return path;
    }

    void writeDataFile(const QString& name, const QByteArray& content) const
    {
        QDir().mkpath(dataFolder());
        QFile file(dataFile(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            qFatal("cannot write data file");
        }
    }

    QByteArray readDataFile(const QString& name) const
    {
        QFile file(dataFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    SettingsStore& makeSettingsStore()
    {
        settingsStore = std::make_unique<SettingsStore>(paths(), clock);
        return *settingsStore;
    }

    EphemoraStore& makeStore()
    {
        if (!settingsStore) {
            makeSettingsStore();
        }
        store = std::make_unique<EphemoraStore>(
            *settingsStore, EphemoraStore::Services{clock, trash, desktop, theme, nullptr,
                                                    lock ? lock->journal() : nullptr});
        return *store;
    }

    // Takes the data folder as the program does at start: its lock, then what a crash of an
    // earlier owner left behind. False when the lock could not be had.
    bool holdDataFolder()
    {
        lock = std::make_unique<DataFolderLock>(paths());
        if (lock->acquire() != DataFolderLock::Outcome::Acquired) {
            return false;
        }
        lock->removeLeftovers();
        return true;
    }

    // Changes settings through the store, as the preferences window does.
    template <class Change>
    void changeSettings(Change change)
    {
        EphemoraSettings settings = store->settings();
        change(settings);
        store->settingsStore().update(settings);
    }
};
