// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/StatusNotifierItem.h"

#include "core/base/Log.h"
#include "platform/dbus/DBusMenuExporter.h"
#include "platform/dbus/StatusNotifierHostWatcher.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip)
{
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

// The org.kde.StatusNotifierItem interface of the item's object.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QString IconThemePath READ iconName)
    Q_PROPERTY(StatusNotifierPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ iconName)
    Q_PROPERTY(StatusNotifierPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ iconName)
    Q_PROPERTY(StatusNotifierPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ iconName)
    Q_PROPERTY(StatusNotifierToolTip ToolTip READ toolTip)
public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item)
        : QDBusAbstractAdaptor(item)
        , m_item(item)
    {
    }

    QString category() const { return u"ApplicationStatus"_s; }
    QString id() const { return m_item->id(); }
    QString title() const { return m_item->title(); }
    QString status() const { return u"Active"_s; }
    int windowId() const { return 0; }
    bool itemIsMenu() const { return false; }
    // The protocol's word for "no menu on the bus".
    QDBusObjectPath menu() const
    {
        const QString path = m_item->menuObjectPath();
        return QDBusObjectPath(path.isEmpty() ? u"/NO_DBUSMENU"_s : path);
    }
    // Pixmaps only: the icon theme may not know the program (a build folder, ~/.local).
    QString iconName() const { return {}; }
    StatusNotifierPixmaps iconPixmap() const { return m_item->pixmaps(); }
    StatusNotifierPixmaps noPixmaps() const { return {}; }
    StatusNotifierToolTip toolTip() const
    {
        return {{}, {}, m_item->title(), m_item->toolTipText()};
    }

public slots:
    void Activate(int x, int y) { emit m_item->activated(QPoint(x, y)); }
    // Middle click: nothing of its own, like a left click.
    void SecondaryActivate(int x, int y) { emit m_item->activated(QPoint(x, y)); }
    void ContextMenu(int x, int y) { emit m_item->contextMenuRequested(QPoint(x, y)); }
    void Scroll(int delta, const QString& orientation)
    {
        Q_UNUSED(delta);
        Q_UNUSED(orientation);
    }

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    StatusNotifierItem* m_item;
};

StatusNotifierItem::StatusNotifierItem(QString id, QString title, const QIcon& icon,
                                       const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_title(std::move(title))
    , m_pixmaps(pixmapsOf(icon))
    , m_connection(connection)
{
    static const bool registered = [] {
        qDBusRegisterMetaType<StatusNotifierPixmap>();
        qDBusRegisterMetaType<StatusNotifierPixmaps>();
        qDBusRegisterMetaType<StatusNotifierToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
    auto* adaptor = new StatusNotifierItemAdaptor(this);
    connect(this, &StatusNotifierItem::toolTipChanged, adaptor,
            &StatusNotifierItemAdaptor::NewToolTip);
    connect(this, &StatusNotifierItem::iconChanged, adaptor, &StatusNotifierItemAdaptor::NewIcon);
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    m_pixmaps = pixmapsOf(icon);
    emit iconChanged();
}

void StatusNotifierItem::setToolTipText(const QString& text)
{
    if (text == m_toolTipText) {
        return;
    }
    m_toolTipText = text;
    emit toolTipChanged();
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (m_started) {
        m_connection.unregisterService(m_serviceName);
        m_connection.unregisterObject(QLatin1String(objectPath));
    }
}

void StatusNotifierItem::setMenu(MenuActions actions)
{
    if (m_started || m_menu) {
        return;
    }
    m_menu = new DBusMenuExporter(QLatin1String(menuPath), std::move(actions), m_connection, this);
}

QString StatusNotifierItem::menuObjectPath() const
{
    return m_menu && m_started ? m_menu->objectPath() : QString();
}

bool StatusNotifierItem::start()
{
    if (m_started) {
        return true;
    }
    // The menu first: a host reads it as soon as it hears of the item.
    if (m_menu && !m_menu->start()) {
        Log::write(u"Ephemora could not put its tray menu on the session bus"_s);
        delete m_menu;
        m_menu = nullptr;
    }
    if (!m_connection.isConnected() ||
        !m_connection.registerObject(QLatin1String(objectPath), this,
                                     QDBusConnection::ExportAdaptors)) {
        return false;
    }
    // The name the protocol asks for; one item of ours per process.
    m_serviceName = u"org.kde.StatusNotifierItem-%1-1"_s.arg(QCoreApplication::applicationPid());
    if (!m_connection.registerService(m_serviceName)) {
        Log::write(u"Ephemora could not name its tray icon on the session bus: "_s +
                   m_connection.lastError().message());
        m_connection.unregisterObject(QLatin1String(objectPath));
        return false;
    }
    m_started = true;
    // A panel that restarts brings a new watcher, which knows nothing of us.
    m_watcherWatcher =
        new QDBusServiceWatcher(QLatin1String(StatusNotifierHostWatcher::watcherService),
                                m_connection, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcherWatcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierItem::registerWithWatcher);
    registerWithWatcher();
    return true;
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(StatusNotifierHostWatcher::watcherService),
                                       QLatin1String(StatusNotifierHostWatcher::watcherPath),
                                       QLatin1String(StatusNotifierHostWatcher::watcherInterface),
                                       u"RegisterStatusNotifierItem"_s);
    call.setArguments({m_serviceName});
    // Without a watcher this fails; the next watcher to appear is told. A host may take a while
    // to answer: it reads the item first.
    auto* answer = new QDBusPendingCallWatcher(m_connection.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError() && w->error().type() == QDBusError::ServiceUnknown) {
            return; // no watcher yet
        }
        if (w->isError()) {
            Log::write(u"Ephemora's tray icon was refused by the panel: "_s + w->error().message());
        }
        emit registrationAnswered(!w->isError());
    });
}

StatusNotifierPixmaps StatusNotifierItem::pixmapsOf(const QIcon& icon)
{
    StatusNotifierPixmaps pixmaps;
    if (icon.isNull()) {
        return pixmaps;
    }
    for (const int side : {16, 22, 24, 32, 48}) {
        const QImage image =
            icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            continue;
        }
        StatusNotifierPixmap pixmap{image.width(), image.height(), {}};
        pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<uchar*>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                qToBigEndian(line[x], out);
                out += 4;
            }
        }
        pixmaps.append(std::move(pixmap));
    }
    return pixmaps;
}

#include "StatusNotifierItem.moc"
