// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QString>

// The program's own named images ("StatusIcon", "EphemoraLogo", "EphemoraSplash"), bundled
// as resources. An image that is not bundled gives a null icon.
namespace AppImages {

// The resource path of a named image, or an empty text when there is none.
QString path(const QString& name);
QIcon icon(const QString& name);
// The program's icon for its windows and task switchers: the icon theme's, as installed with the
// program, else the bundled copy of it.
QIcon applicationIcon(const QString& applicationId);

} // namespace AppImages
