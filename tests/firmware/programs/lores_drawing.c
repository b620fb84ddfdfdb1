/* Draws with the compiler's lo-res TGI driver, which calls the monitor's
   lo-res routines: a white diagonal, an orange bar and one pixel, whose colour
   is read back and printed in the text lines below the picture. */
#include <apple2.h>
#include <conio.h>
#include <tgi.h>

int main(void) {
    unsigned char pixel;

    tgi_install(a2_lo_tgi);
    if (tgi_geterror() != TGI_ERR_OK) {
        cputs("NO DRIVER");
        return 1;
    }
    tgi_init();
    tgi_apple2_mix(1);
    tgi_clear();
    tgi_setcolor(TGI_COLOR_WHITE);
    tgi_line(0, 0, 39, 39);
    tgi_setcolor(TGI_COLOR_ORANGE);
    tgi_bar(5, 20, 15, 30);
    tgi_setpixel(30, 5);
    pixel = tgi_getpixel(30, 5);
    gotoxy(0, 1);
    cprintf("PIXEL %u BAR %u", pixel, tgi_getpixel(5, 21));
    cgetc();
    tgi_uninstall();
    return 0;
}
