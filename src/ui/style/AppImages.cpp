// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/AppImages.h"

#include <QFile>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

static void initImageResources()
{
    // The resources live in a static library: nothing would pull them in otherwise.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(ephemora);
        return true;
    }();
    Q_UNUSED(loaded);
}

namespace AppImages {

QString path(const QString& name)
{
    initImageResources();
    for (const auto& extension : {u".svg"_s, u".png"_s}) {
        const QString candidate = u":/images/"_s + name + extension;
        if (QFile::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

QIcon icon(const QString& name)
{
    const QString file = path(name);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

QIcon applicationIcon(const QString& applicationId)
{
    return QIcon::fromTheme(applicationId, icon(u"ApplicationIcon"_s));
}

} // namespace AppImages
