// without-close-range: runs a program on which close_range fails with
// ENOSYS, as on a kernel before 5.9 or under a container's filter that
// answers so for a call it does not know.
//
//   without-close-range program [arguments...]
//
// A seccomp filter, installed here and kept across the exec, answers every
// close_range of the program and of all it starts. Where no filter can be
// installed, it ends with 77, saying why.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kArchitecture = 0;
#endif

int skip(const char* why) {
    std::printf("without-close-range: test skipped: %s\n", why);
    return 77;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: without-close-range program [arguments...]\n");
        return 2;
    }
    if (kArchitecture == 0) return skip("no filter of close_range for this architecture");
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close_range, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // Without CAP_SYS_ADMIN a filter needs no_new_privs (which private-run
    // sets anyway as it gives up root's rights).
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
        const std::string why = std::string("no seccomp filter here: ") + std::strerror(errno);
        return skip(why.c_str());
    }
    // The filter holds, or the run would test close_range itself.
    if (::syscall(SYS_close_range, 1000000, 1000000, 0) != -1 || errno != ENOSYS) {
        std::fprintf(stderr, "without-close-range: close_range still runs under the filter\n");
        return 127;
    }
    ::execvp(argv[1], argv + 1);
    std::fprintf(stderr, "without-close-range: cannot start %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
