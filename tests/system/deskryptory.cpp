// Lists the descriptors it was started with, "FD TARGET" a line, then "cwd FOLDER", into the file its
// argument names; written beside it and renamed, so that a reader never sees half of it.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::string text;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d)
        return 3;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.' || std::atoi(e->d_name) == ::dirfd(d))
            continue;
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(::dirfd(d), e->d_name, target, sizeof target - 1);
        target[n < 0 ? 0 : n] = '\0';
        text += std::string(e->d_name) + ' ' + target + '\n';
    }
    ::closedir(d);
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd))
        text += std::string("cwd ") + cwd + '\n';
    const std::string part = std::string(argv[1]) + ".part";
    FILE* f = std::fopen(part.c_str(), "w");
    if (!f)
        return 4;
    std::fputs(text.c_str(), f);
    if (std::fclose(f) != 0)
        return 4;
    return std::rename(part.c_str(), argv[1]) == 0 ? 0 : 5;
}
