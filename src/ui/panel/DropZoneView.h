// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractButton>

// The dashed, tinted area of the panel that takes dropped files and folders and opens the file
// dialog on a click.
class QMimeData;

class DropZoneView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int minimumHeight = 126;
    // Without its symbol and in a smaller font, once the list below has rows to show.
    static constexpr int compactMinimumHeight = 64;

    explicit DropZoneView(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& caption);
    QString title() const { return m_title; }
    QString caption() const { return m_caption; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Local paths of a drop, in its order: the file URIs FileUris::localPath reads.
    static QStringList localPaths(const QMimeData* mime);

signals:
    // One signal per dropped location, in the order of the drop.
    void fileDropped(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Layout {
        QRect icon;
        QRect title;
        QRect caption;
        int height = 0;
    };
    Layout layoutFor(int width) const;

    QString m_title;
    QString m_caption;
    bool m_compact = false;
};
