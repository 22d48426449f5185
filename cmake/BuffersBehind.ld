/* Added to the link of the musl executables: the program's big buffers
 * (4 KiB or more each) go behind all other zero-filled data, the C
 * library's included, in the order below. A run writes only the front of
 * each buffer, so the small data then shares the page of the initialised
 * data, which a start writes anyway, and each front it touches is one page
 * in place of a page for every buffer and every small variable that lies
 * between them. The settings come first, in a section of their own, so that
 * their head lies in that page too and the buffers' alignment to a page
 * does not move them.
 * The names are the variables' sections as the compiler names them
 * (-fdata-sections; the link-time optimiser may add a suffix to a name
 * local to its file); tests/layout checks that nothing big is left in front.
 * SPDX-License-Identifier: GPL-2.0-or-later */
SECTIONS
{
  /* the settings' head right behind the small data: in its page */
  .bss.settings (NOLOAD) :
  {
    *(.bss._ZN12_GLOBAL__N_111TheSettingsE*)
  }
  .bss.buffers (NOLOAD) :
  {
    /* touched by every run, from the front: each begins a page */
    *(.bss._ZN12_GLOBAL__N_15StoreE*)
    *(.bss._ZN12_GLOBAL__N_17PendingE*)
    *(.bss.RunTextFile*)
    /* touched by a section display, from the front */
    /* touched only by a sub-program's start or an own path from the kernel */
    *(.bss._ZN12_GLOBAL__N_112OwnPathCharsE*)
    *(.bss._ZN12_GLOBAL__N_14PathE*)
    *(.bss._ZZN12_GLOBAL__N_118FolderOfPathExistsEPKcE6folder*)
  }
}
INSERT AFTER .bss;
