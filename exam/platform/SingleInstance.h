#pragma once
// One exam program per user: the first start listens on a per-user local
// socket; a later start finds it there, asks it to come to the front and
// ends.
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `key` names the instance; the user's name is added, so that two users
    // on one machine do not see each other.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the first and now owns the name; false when
    // another instance runs (it has been asked to come to the front).
    bool claim();

signals:
    // A later start asked this instance to come to the front.
    void activationRequested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};
