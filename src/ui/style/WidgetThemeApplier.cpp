// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/WidgetThemeApplier.h"

#include "ui/style/ThemeStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

WidgetThemeApplier::WidgetThemeApplier()
    : m_systemStyle(QApplication::style() ? QApplication::style()->name() : QString())
    , m_systemPalette(QApplication::palette())
{
}

void WidgetThemeApplier::applyTheme(EphemoraTheme theme)
{
    if (m_applied == theme) {
        return;
    }
    m_applied = theme;
    apply(theme);
}

void WidgetThemeApplier::setDesktopScheme(ColorScheme scheme)
{
    if (scheme == m_desktopScheme) {
        return;
    }
    const std::optional<EphemoraTheme> before = systemOverride();
    m_desktopScheme = scheme;
    if (m_applied == EphemoraTheme::System && systemOverride() != before) {
        apply(EphemoraTheme::System);
    }
}

std::optional<EphemoraTheme> WidgetThemeApplier::systemOverride() const
{
    const bool systemIsDark = m_systemPalette.color(QPalette::Window).lightnessF() < 0.5;
    if (m_desktopScheme == ColorScheme::PreferDark && !systemIsDark) {
        return EphemoraTheme::Dark;
    }
    if (m_desktopScheme == ColorScheme::PreferLight && systemIsDark) {
        return EphemoraTheme::Light;
    }
    return std::nullopt;
}

void WidgetThemeApplier::apply(EphemoraTheme theme)
{
    if (theme == EphemoraTheme::System) {
        theme = systemOverride().value_or(EphemoraTheme::System);
    }
    switch (theme) {
    case EphemoraTheme::System:
        if (!m_systemStyle.isEmpty()) {
            QApplication::setStyle(QStyleFactory::create(m_systemStyle));
        }
        QApplication::setPalette(m_systemPalette);
        break;
    case EphemoraTheme::Dark:
        QApplication::setStyle(new ThemeStyle);
        QApplication::setPalette(darkPalette());
        break;
    case EphemoraTheme::Light:
        QApplication::setStyle(new ThemeStyle);
        QApplication::setPalette(lightPalette());
        break;
    }
}

QPalette WidgetThemeApplier::lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xf3, 0xf3, 0xf5));
    palette.setColor(QPalette::WindowText, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf9));
    palette.setColor(QPalette::Text, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    palette.setColor(QPalette::Button, QColor(0xfb, 0xfb, 0xfd));
    palette.setColor(QPalette::ButtonText, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xf0));
    palette.setColor(QPalette::ToolTipText, QColor(0x1d, 0x1d, 0x1f));
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x7a, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x00, 0x66, 0xd6));
    palette.setColor(QPalette::Mid, QColor(0xc7, 0xc7, 0xcc));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xa0, 0xa0, 0xa5));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xa0, 0xa0, 0xa5));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xa0, 0xa0, 0xa5));
    return palette;
}

QPalette WidgetThemeApplier::darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x22));
    palette.setColor(QPalette::WindowText, QColor(0xec, 0xec, 0xf0));
    palette.setColor(QPalette::Base, QColor(0x16, 0x16, 0x1a));
    palette.setColor(QPalette::AlternateBase, QColor(0x24, 0x24, 0x29));
    palette.setColor(QPalette::Text, QColor(0xec, 0xec, 0xf0));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8e, 0x8e, 0x93));
    palette.setColor(QPalette::Button, QColor(0x2c, 0x2c, 0x31));
    palette.setColor(QPalette::ButtonText, QColor(0xec, 0xec, 0xf0));
    palette.setColor(QPalette::ToolTipBase, QColor(0x2c, 0x2c, 0x31));
    palette.setColor(QPalette::ToolTipText, QColor(0xec, 0xec, 0xf0));
    palette.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x4c, 0xa3, 0xff));
    palette.setColor(QPalette::Mid, QColor(0x48, 0x48, 0x4e));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6e, 0x6e, 0x73));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6e, 0x6e, 0x73));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6e, 0x6e, 0x73));
    return palette;
}
