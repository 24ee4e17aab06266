#pragma once
// One exam program per user: the first start listens on a per-user local
// socket; a later start finds it there, asks it to come to the front and
// ends.
#include <QObject>
#include <QByteArray>
#include <QHash>
#include <QString>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the instance; the user's id is added, so that two users
    // on one machine do not see each other (the socket is also open to its
    // owner only).
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first and now owns the name; false when
    // another instance runs (it has been asked to come to the front).
    bool claim();

    // The local socket's name (the key with the user's id).
    QString serverName() const;
    // Why the name could not be taken, when claim() ran without it; empty
    // otherwise.
    QString errorString() const { return errorString_; }

signals:
    // A later start asked this instance to come to the front.
    void activationRequested();

private:
    // True when an instance runs (and was asked to come to the front);
    // false when nobody listens on the name.
    bool askRunningInstance();
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString name_;
    QLocalServer* server_ = nullptr;
    QString errorString_;
    QHash<QLocalSocket*, QByteArray> pending_;
};
