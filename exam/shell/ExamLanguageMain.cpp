// exam-language: the language the exam program of FOLDER runs in, as the
// program itself reads Settings.ini (QSettings) and acts on it, so that the
// demo's table never reads the file by a rule of its own.
//
//   exam-language FOLDER
//
// Four parts, on the output: "texts NAME" (the language of the texts the
// program shows: the name read, or Deutsch where no texts of that name
// load), "icons Deutsch" or "icons Englisch" (the contrast icons it picks),
// "settings read" or "settings unread REASON" (Settings.ini there but not
// read, every key its default), then the name as read, to the end (it may
// hold anything). The file is
// only read. Exit code 0 when printed, 2 for arguments it does not take.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

#include <platform/ExamLanguage.h>
#include <platform/ProgramFolder.h>

namespace {

constexpr const char* kUsage =
    "usage: exam-language [-h | --help] FOLDER   (the exam program's folder, its Settings.ini)\n";

class GivenFolder final : public ProgramFolder {
public:
    explicit GivenFolder(QString path) : folder(std::move(path)) {}
    QString path() const override { return folder; }

private:
    QString folder;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
        std::fprintf(stderr, "exam-language: %s\n%s", argc == 2 ? "unknown argument" : "one FOLDER is needed", kUsage);
        return 2;
    }
    QCoreApplication application(argc, argv);
    const GivenFolder folder(QDir::cleanPath(QString::fromLocal8Bit(argv[1])));
    const ExamLanguage language = ExamLanguage::of(folder);
    const QByteArray texts = language.textsFound(folder) ? language.name.toUtf8() : QByteArrayLiteral("Deutsch");
    const QByteArray name = language.name.toUtf8();
    const QByteArray unread = language.settingsUnread.toUtf8();
    std::printf("texts %s\nicons %s\n", texts.constData(), language.germanIcons() ? "Deutsch" : "Englisch");
    if (unread.isEmpty())
        std::puts("settings read");
    else
        std::printf("settings unread %s\n", unread.constData());
    std::fwrite(name.constData(), 1, static_cast<std::size_t>(name.size()), stdout);
    return 0;
}
