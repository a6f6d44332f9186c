#!/usr/bin/env bash
# Installs every Debian package Velto and its tests need. Safe to rerun: installs only what is missing.
set -euo pipefail

packages=(
    # build tools
    cmake ninja-build g++ ccache pkg-config
    # LLVM's linker: links the sanitized test programs in half the time of gold
    lld
    # program libraries
    qtbase5-dev libqt5svg5-dev qtmultimedia5-dev libqt5texttospeech5-dev libqt5networkauth5-dev
    libhunspell-dev hunspell-en-us zlib1g-dev
    # run time: the camera window's back end (Qt's camera plug-in needs GStreamer's camerabin element)
    libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    # an offline speech engine for narration (no daemon needed); its smoke test runs in CI
    qtspeech5-flite-plugin
    # the spelling tests check against the British dictionary, with the hunspell command as the oracle
    hunspell-en-gb hunspell
    # run time: fonts and locales
    fonts-liberation locales
    # what the tests read or run
    x11-common unzip zip python3 libxml2-utils file tidy
    # an HTML5 parser that reads exported pages as a browser does
    python3-html5lib
    # the fake reference service of the tests checks OAuth signatures with it
    python3-oauthlib
    # the help generator that compiles an exported help project
    qhelpgenerator-qt5
    # an X server for the test that needs another process's clipboard
    xvfb xauth
    # renders the exported SVG drawings in the tests
    librsvg2-bin
    # reads and renders the printed PDF files in the tests
    poppler-utils
    # the benchmark of the running program: watches its windows (xcb) and types its keys
    libxcb1-dev xdotool
    # run time: converts Word exports to the Word 97 format (.doc); the tests also open the exported
    # Open Document Text and Word files with it
    libreoffice-writer-nogui
    # the tests open the exported PowerPoint presentations with LibreOffice Impress
    libreoffice-impress-nogui
    # reads the exported Word files in the tests (Debian's own python3, /usr/bin/python3)
    python3-docx
    # run time: TIFF, TGA and MNG pictures and animations in image ideas
    qt5-image-formats-plugins
    # checks the pictures and animations the image editor saves, in the tests (/usr/bin/python3)
    python3-pil
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The foundation tests also run under a German locale (decimal comma) to prove numbers in text
# forms do not depend on the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    fi
    if ! grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'en_US.UTF-8 UTF-8' >> /etc/locale.gen
    fi
    locale-gen >/dev/null
fi
