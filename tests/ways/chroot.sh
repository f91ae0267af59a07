# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2016 # the scripts in single quotes are bash -c's own
# Chroots of a machine on which nothing of the project has been installed,
# for the tests that run the README's commands as a user would.  Sourced by
# bash (set -euo pipefail); run as root, or as a user with subordinate ids
# (the chroot is then entered in a user namespace).
#
#   chroot_init SOURCE_DIR
#       Once, before the others: the apt variant's tarball of this machine's
#       Debian release (scripts/debian-chroot apt), and beside it the shared
#       cache of downloaded Debian packages and npm's cache.
#   chroot_fresh_tree FOLDER
#       Copies SOURCE_DIR into FOLDER as a fresh clone has it: no build, no
#       git folder, no npm install.
#   chroot_kept TARGET...
#       Prints the folder of a kept chroot: the tarball's, with the Debian
#       packages that `scripts/install-deps TARGET` of SOURCE_DIR installs
#       for each TARGET, and nothing more, so that those commands find
#       everything there and do nothing.  It is kept under a key over that
#       list of packages (`scripts/install-deps --list TARGET`) and the
#       tarball, a hash; where none is kept for the key, it is made by those
#       very commands, run in a fresh chroot from the tarball (npm, where
#       they run it, runs offline on the shared npm cache: chroot_npm_fill
#       first); chroots that
#       no call used for a week are removed.  Only its making uses the
#       shared cache of Debian packages, and takes that cache's lock: the
#       lock is held for nothing else.
#   chroot_run ROOT TREE SCRIPT
#       Runs SCRIPT with bash -euc, as root, in a throwaway copy of the kept
#       chroot ROOT (an overlay: ROOT itself is never written), with a copy
#       of the folder TREE at /src as its working directory and the
#       environment a login shell gives (HOME=/root, LANG=C.UTF-8, PATH).
#       Its npm runs offline, on the shared npm cache.  Before SCRIPT runs,
#       the copy's manually installed packages are checked to be exactly the
#       tarball's and the key's.  Returns SCRIPT's status; any number of
#       runs go side by side.
#   chroot_npm_fill FOLDER...
#       Puts into the shared npm cache the npm packages that each FOLDER's
#       lock file (package-lock.json, in SOURCE_DIR) names, fetched by this
#       machine's own npm, as this machine reaches npm's registry: a chroot's
#       npm, offline, then installs them from the cache as a user's would
#       from the registry.
#
# For example, the README's DOS way in:
#   source tests/ways/chroot.sh
#   chroot_init "$source_dir"
#   chroot_fresh_tree "$work/tree"
#   root=$(chroot_kept dos)
#   chroot_run "$root" "$work/tree" 'scripts/install-deps dos && cmake --preset dos && ...'
# The kept chroots are folders ways/KEY/root beside the tarball (the list of
# packages in ways/KEY/packages, the making's log in ways/KEY/making.log);
# removing ways/ while no test runs only makes them anew.

# Where kept chroots live, and what they are made from.
chroot_init() {
  chroot_source=$(cd "$1" && pwd)
  chroot_tarball=$("$chroot_source/scripts/debian-chroot" apt)
  chroot_cache=$(dirname "$chroot_tarball")
  chroot_debs=$chroot_cache/apt-archives
  chroot_npm_cache=$chroot_cache/npm-cache
  chroot_kept_dir=$chroot_cache/ways
  mkdir -p "$chroot_debs/partial" "$chroot_npm_cache" "$chroot_kept_dir"
  chroot_tarball_sum=$(sha256sum < "$chroot_tarball" | cut -d' ' -f1)
}

chroot_fresh_tree() {
  mkdir -p "$1"
  tar -C "$chroot_source" --exclude=./build --exclude=./.git --exclude=./node_modules \
    --exclude=./tests/wasi/lowest-node/node_modules -cf - . | tar -C "$1" -xf -
}

# The command that enters a mount and process namespace of our own: anyone
# but root is root of a user namespace, the others of its ids mapped to the
# user's subordinate ones.
chroot_namespace() {
  if [ "$(id -u)" -eq 0 ]; then
    echo unshare --mount --pid --fork --kill-child
  else
    echo unshare --map-root-user --map-auto --mount --pid --fork --kill-child
  fi
}

chroot_kept() {
  local packages key kept tree status=0
  packages=$(for target in "$@"; do "$chroot_source/scripts/install-deps" --list "$target"; done | sort -u)
  key=$(printf '%s\n%s\n' "$chroot_tarball_sum" "$packages" | sha256sum | cut -c1-16)
  kept=$chroot_kept_dir/$key
  if [ ! -d "$kept/root" ]; then
    tree=$(mktemp -d)
    chroot_fresh_tree "$tree"
    # Made by the commands themselves, from the tarball, each time the key
    # is new: run on the kept chroot, they then find everything there.
    # The Debian packages' cache is shared by every run on this machine, and
    # apt locks it for itself: a second run waits for the cache rather than
    # failing on apt's lock.
    # shellcheck disable=SC2046 # the namespace's command and options
    flock "$chroot_debs.lock" $(chroot_namespace) bash -euc '
      kept=$1 tarball=$2 debs=$3 tree=$4 targets=$5 packages=$6 npm_cache=$7
      [ ! -d "$kept/root" ] || exit 0  # made by another run while this one waited
      # Chroots that no run used for a week.
      find "$(dirname "$kept")" -mindepth 1 -maxdepth 1 -mtime +7 -exec rm -rf --one-file-system {} +
      new=$(dirname "$kept")/new-$$
      rm -rf --one-file-system "$new"
      mkdir -p "$new/root"
      root=$new/root
      tar -C "$root" --zstd -xf "$tarball"
      mount --rbind /dev "$root/dev"
      mount -t proc proc "$root/proc"
      mount --bind "$debs" "$root/var/cache/apt/archives"
      mkdir "$root/npm-cache"
      mount --bind "$npm_cache" "$root/npm-cache"
      cp /etc/resolv.conf "$root/etc/resolv.conf"
      mkdir "$root/src"
      tar -C "$tree" -cf - . | tar -C "$root/src" -xf -
      status=0
      chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        npm_config_cache=/npm-cache npm_config_offline=true /bin/bash -euc "
        apt-mark showmanual > /tarball-manual
        cd /src
        for target in $targets; do scripts/install-deps \$target; done
      " > "$new/making.log" 2>&1 || status=$?
      umount -R -l "$root/dev" "$root/proc" "$root/var/cache/apt/archives" "$root/npm-cache"
      rmdir "$root/npm-cache"
      rm -rf "$root/src"
      if [ $status -ne 0 ]; then
        tail -n 40 "$new/making.log" >&2
        rm -rf --one-file-system "$new"
        exit $status
      fi
      mv "$root/tarball-manual" "$new/tarball-manual"
      printf "%s\n" "$packages" > "$new/packages"
      mv "$new" "$kept"
    ' _ "$kept" "$chroot_tarball" "$chroot_debs" "$tree" "$*" "$packages" "$chroot_npm_cache" || status=$?
    rm -rf "$tree"
    [ $status -eq 0 ] || { echo "FAIL: no chroot with: ${packages//$'\n'/ }" >&2; return 1; }
  fi
  touch "$kept"
  echo "$kept/root"
}

chroot_run() {
  local work status=0
  work=$(mktemp -d)
  # shellcheck disable=SC2046 # the namespace's command and options
  $(chroot_namespace) bash -euc '
    kept=$1 work=$2 tree=$3 npm_cache=$4 script=$5
    root=$work/root
    mkdir "$root" "$work/upper" "$work/work"
    mount -t overlay overlay -o "lowerdir=$kept,upperdir=$work/upper,workdir=$work/work" "$root"
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mkdir "$root/npm-cache"
    mount --bind "$npm_cache" "$root/npm-cache"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mkdir "$root/src"
    tar -C "$tree" -cf - . | tar -C "$root/src" -xf -
    status=0
    # Installed by hand: the tarball'\''s packages and the key'\''s, no other.
    expected=$(sort -u "$kept/../tarball-manual" "$kept/../packages")
    if [ "$(chroot "$root" apt-mark showmanual | sort -u)" != "$expected" ]; then
      echo "the kept chroot $(dirname "$kept") holds other packages than its key names:" >&2
      diff <(echo "$expected") <(chroot "$root" apt-mark showmanual | sort -u) >&2 || true
      status=1
    else
      chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        npm_config_cache=/npm-cache npm_config_offline=true \
        /bin/bash -euc "cd /src && $script" || status=$?
    fi
    umount -R -l "$root"
    # Never across a mount point that is left.
    rm -rf --one-file-system "$work/upper" "$work/work"
    exit $status
  ' _ "$1" "$work" "$2" "$chroot_npm_cache" "$3" || status=$?
  rm -rf --one-file-system "$work"
  return $status
}

chroot_npm_fill() {
  local folder copy status=0
  for folder in "$@"; do
    copy=$(mktemp -d)
    cp "$chroot_source/$folder/package.json" "$chroot_source/$folder/package-lock.json" "$copy"
    # Only the packages are wanted: no scripts run, and no browser comes.
    (cd "$copy" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 \
      npm ci --cache "$chroot_npm_cache" --prefer-offline --ignore-scripts --no-audit --no-fund --silent) || status=$?
    rm -rf "$copy"
    [ $status -eq 0 ] || { echo "FAIL: npm could not fetch the packages of $folder/package-lock.json" >&2; return 1; }
  done
}
