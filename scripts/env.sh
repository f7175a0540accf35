# Sourced by the other scripts: one ccache for every checkout of the project.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
jobs="${GK_JOBS:-$(nproc)}"
# The compilers ask glibc's malloc for hundreds of megabytes in small pieces. Backed by transparent
# huge pages (where the kernel gives them on request, as Debian's does by default) their page
# faults fall by about 60 % and clang's processor time by about 5 %, with the same resident size.
# GCC keeps most of its memory itself and gains nothing, but loses nothing either.
case ":${GLIBC_TUNABLES:-}:" in
    *:glibc.malloc.hugetlb=*) ;;
    *) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" ;;
esac
