// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QPushButton;
class QWidget;

// A push button whose text is red, for actions that remove something at once.
QPushButton* makeDestructiveButton(QWidget* parent);
