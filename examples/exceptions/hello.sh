#!/bin/sh
# A tiny sub-program: it greets the caller and shows what it was given.
# SPDX-License-Identifier: GPL-2.0-or-later
printf 'Hello %s, this is a sub-program.\r\n' "$1"
printf 'It was started with: %s\r\n' "$*"
exit 0
