/* Added to the link of the musl executables: the program's big buffers
 * (4 KiB or more each) go behind all other zero-filled data, the C
 * library's included, in the order below. A run writes only the front of
 * each buffer, so the small data then shares the page of the initialised
 * data, which a start writes anyway, and each front it touches is one page
 * in place of a page for every buffer and every small variable that lies
 * between them. The settings come first, in a section of their own, so that
 * their head lies in that page too and the buffers' alignment to a page
 * does not move them.
 * The sections are the ones the code names by BBSPG_PLACED
 * (platform/BufferPlace.h); tests/layout checks that nothing big is left in
 * front.
 * SPDX-License-Identifier: GPL-2.0-or-later */
SECTIONS
{
  /* the settings' head right behind the small data: in its page */
  .bss.settings (NOLOAD) :
  {
    *(.bss.bbspg.settings)
  }
  .bss.buffers (NOLOAD) :
  {
    /* touched by every run, from the front: each begins a page */
    *(.bss.bbspg.buffers.store)
    *(.bss.bbspg.buffers.pending)
    *(.bss.bbspg.buffers.text)
    /* touched only by a sub-program's start or an own path from the kernel */
    *(.bss.bbspg.buffers.own_path)
    *(.bss.bbspg.buffers.program_path)
    *(.bss.bbspg.buffers.folder)
  }
}
INSERT AFTER .bss;
