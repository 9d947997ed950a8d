# Sourced by the build scripts: how the compiler cache is shared.
# Every clone shares it: paths relative to the checkout, the working directory left out of the hash
# (the build maps the checkout to "." in debug information and __FILE__).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# A fresh clone's headers are newer than the cache trusts by default, and no source uses the time
# macros.
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
# The key comes from the compiler's own dependency list: a miss then costs no extra preprocessor
# run (about 6% of each compile, all of a cold build's).
export CCACHE_DEPEND=1
