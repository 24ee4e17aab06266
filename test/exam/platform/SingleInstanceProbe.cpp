// A second start of the exam program in miniature: claims the instance
// name given as its argument; exits 0 when another instance runs (after
// asking it to come to the front), 3 when it was the first.
#include <platform/SingleInstance.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    return instance.claim() ? 3 : 0;
}
