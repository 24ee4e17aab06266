"""The one rule for the arguments of the project's commands, for those in
python, in the words of scripts/script-arguments.sh: -h or --help as the
first argument, and alone, prints the usage (and the help text, where there
is one) on the output and ends with 0; a help request with more words, like
any argument a command does not take, is refused: a line naming it, then
the usage, on standard error, and exit code 2. Nothing runs before that.

    from script_arguments import Arguments
    arguments = Arguments(NAME, USAGE, HELP)
    arguments.help(sys.argv[1:])        # ends the command on a help request
    arguments.refuse(TEXT)              # "NAME: TEXT", the usage, exit 2
    arguments.refuse_word(WORD)         # "NAME: unknown argument WORD", quoted
"""
import re
import shlex
import sys


def quoted(word):
    """The word as bash's printf %q would leave a plain one: as it is."""
    return word if re.fullmatch(r"[\w@%+=:,./-]+", word) else shlex.quote(word)


class Arguments:
    def __init__(self, name, usage, help_text=""):
        self.name = name
        self.usage = usage
        self.help_text = help_text

    def help(self, words):
        if not words or words[0] not in ("-h", "--help"):
            return
        if len(words) > 1:
            self.refuse("%s takes no other arguments (%s given with it)" % (words[0], quoted(words[1])))
        print(self.usage)
        if self.help_text:
            print(self.help_text)
        sys.exit(0)

    def refuse(self, text):
        print("%s: %s\n%s" % (self.name, text, self.usage), file=sys.stderr)
        sys.exit(2)

    def refuse_word(self, word):
        self.refuse("unknown argument " + quoted(word))
