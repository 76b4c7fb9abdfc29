// SPDX-License-Identifier: MIT
// Where the sorted lines go: standard output, or -o FILE written so that a
// failed or interrupted run leaves FILE as it was wherever that can be done,
// and through FILE itself, as GNU sort writes it, where it cannot.
#ifndef LCUTIL_SORT_OUTPUT_HPP
#define LCUTIL_SORT_OUTPUT_HPP

#include <sys/stat.h>

#include <string>

#include "system.hpp"

namespace lcsort {

// Ignores SIGXFSZ, so that a file size limit is a write error (EFBIG), and
// removes a named temporary -o file on the signals that end the program
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, ...), then dies of
// the signal as it would have. Signals ignored at start stay ignored.
void installSignalCleanup();

// The output. FILE is followed through symbolic links to the file it names:
// - a regular file with one link (or no file yet) in a folder that may be
//   written, whose owner and group the new file can keep: the output goes
//   to a temporary file beside it (with no name at all where the file
//   system allows, else `.FILE.lcutil-sort.XXXXXX`), which gets FILE's
//   owner, group and mode and is renamed over FILE by commit() (copied
//   into it where FILE is a mount point);
// - another regular file (more hard links, a folder that may not be
//   written, an owner that cannot be kept, a name through /proc such as
//   /dev/stdout): the output goes to a temporary file of TempFiles and
//   commit() copies it into FILE itself, after every input has been read;
// - a device, pipe or socket: written directly.
// A FILE that the user may not write is an error at construction, before
// any input is read. Destruction without commit() removes what it made.
class Output {
public:
    Output(std::string path, TempFiles& temps);  // "" for standard output
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    Output(Output&&) = delete;
    Output& operator=(Output&&) = delete;
    ~Output();
    // The descriptor to write, opened at the first call.
    int open();
    // The name of what open()'s descriptor writes, for messages.
    [[nodiscard]] const std::string& name() const { return writeName_; }
    void commit();

private:
    enum class Mode { standard, replace, copy, direct };

    void createBeside(const std::string& folder, const std::string& base, bool exists, const struct stat& info);
    void discardTemp();
    void commitReplace();
    void nameAnonymous();
    bool linkAndRename();  // false when FILE is a mount point
    void commitCopy();

    std::string path_;    // as given
    std::string target_;  // the file it names (replace)
    std::string name_;    // 'FILE', for messages
    std::string writeName_;
    std::string temp_;  // the named temporary file (replace, where no anonymous one)
    TempFiles& temps_;
    int fd_ = -1;
    Mode mode_ = Mode::standard;
    bool anonymous_ = false;  // fd_ is a file without a name (O_TMPFILE)
};

}  // namespace lcsort

#endif  // LCUTIL_SORT_OUTPUT_HPP
