/* Draws with the compiler's hi-res TGI driver, which calls the BASIC ROM's
   hi-res routines. Page 1: a white line, a green bar, an orange line, a blue
   diagonal and a letter; the colours of three points are printed on the text
   page. After a key, page 2 is drawn and shown with a violet bar; after
   another key the program ends. */
#include <conio.h>
#include <tgi.h>

int main(void) {
    unsigned char white, green, black;

    tgi_install(tgi_static_stddrv);
    if (tgi_geterror() != TGI_ERR_OK) {
        cputs("NO DRIVER");
        return 1;
    }
    tgi_init();
    tgi_clear();
    tgi_setcolor(TGI_COLOR_WHITE);
    tgi_line(20, 10, 100, 10);
    tgi_setcolor(TGI_COLOR_GREEN);
    tgi_bar(10, 30, 49, 59);
    tgi_setcolor(TGI_COLOR_ORANGE);
    tgi_line(201, 20, 201, 120);
    tgi_setcolor(TGI_COLOR_BLUE);
    tgi_line(100, 100, 150, 150);
    tgi_setcolor(TGI_COLOR_WHITE);
    tgi_outtextxy(230, 170, "H");
    white = tgi_getpixel(21, 10);
    green = tgi_getpixel(11, 30);
    black = tgi_getpixel(10, 31);
    gotoxy(0, 0);
    cprintf("PIXELS %u %u %u", white, green, black);
    cgetc();

    tgi_setdrawpage(1);
    tgi_clear();
    tgi_setcolor(TGI_COLOR_VIOLET);
    tgi_bar(60, 60, 99, 79);
    tgi_setviewpage(1);
    cgetc();

    tgi_uninstall();
    return 0;
}
