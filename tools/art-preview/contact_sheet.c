/* Renders every SVG under a folder into one contact-sheet PNG, through SDL2_image,
 * i.e. the same rasteriser the game uses, so what looks right here looks right in game.
 * Each cell shows the sprite fitted to the cell over a checkerboard (to see transparency)
 * with its path underneath.
 *
 *   contact_sheet ASSETS_DIR OUT.png [CELL_PX] [FILTER] [COLUMNS]
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* Ceiling on collected paths; once it is reached, further SVGs are skipped in directory order,
   before sorting or filtering. */
#define MAX_FILES 2048

/* Heap copies of the paths, because collect builds each one in a stack buffer that goes away. */
static char *files[MAX_FILES];
static int fileCount;

static int endsWith(const char *s, const char *suffix) {
    size_t a = strlen(s), b = strlen(suffix);
    return a >= b && strcmp(s + a - b, suffix) == 0;
}

/* Walks the tree depth first, appending to files. A folder that cannot be opened adds nothing and
   does not stop the walk. */
static void collect(const char *dir) {
    DIR *d = opendir(dir);
    if (!d) return;
    struct dirent *e;
    while ((e = readdir(d)) != NULL) {
        /* Skips hidden entries, and also "." and "..", which would make the recursion loop. */
        if (e->d_name[0] == '.') continue;
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", dir, e->d_name);
        struct stat st;
        if (stat(path, &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) collect(path);
        else if (endsWith(path, ".svg") && fileCount < MAX_FILES) files[fileCount++] = strdup(path);
    }
    closedir(d);
}

/* qsort passes pointers to the array's elements, so each argument is a pointer to a char pointer. */
static int byName(const void *a, const void *b) {
    return strcmp(*(char *const *)a, *(char *const *)b);
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s ASSETS_DIR OUT.png [CELL_PX] [FILTER] [COLUMNS]\n", argv[0]);
        return 2;
    }
    const char *root = argv[1];
    int cell = argc > 3 ? atoi(argv[3]) : 200;
    /* An empty FILTER counts as none, so COLUMNS can be given without filtering. */
    const char *filter = argc > 4 && argv[4][0] ? argv[4] : NULL;
    int maxCols = argc > 5 ? atoi(argv[5]) : 8;
    /* atoi yields 0 for text that is not a number, so that falls back to 8 as well. */
    if (maxCols < 1) maxCols = 8;
    collect(root);
    /* readdir promises no order; sorting keeps cell positions the same from run to run. */
    qsort(files, fileCount, sizeof files[0], byName);
    /* Compacts in place, keeping the sorted order; kept never passes i, so no unread entry is
       overwritten. The match covers the whole path, root included. */
    if (filter) {
        int kept = 0;
        for (int i = 0; i < fileCount; ++i)
            if (strstr(files[i], filter)) files[kept++] = files[i];
        fileCount = kept;
    }
    /* Past this point cols is at least 1, which the divisions below rely on. */
    if (fileCount == 0) {
        fprintf(stderr, "no SVG files under %s\n", root);
        return 1;
    }

    /* No subsystem is needed, since everything is drawn on in-memory surfaces. */
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    TTF_Font *font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11);

    const int label = 28, cols = fileCount < maxCols ? fileCount : maxCols;
    /* Rounds up: 10 files in 8 columns give (10 + 7) / 8 = 2 rows. */
    int rows = (fileCount + cols - 1) / cols;
    SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * cell, rows * (cell + label), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, NULL, SDL_MapRGBA(sheet->format, 250, 250, 250, 255));
    int failures = 0;
    size_t rootLen = strlen(root);

    for (int i = 0; i < fileCount; ++i) {
        int cx = (i % cols) * cell, cy = (i / cols) * (cell + label);
        for (int y = 0; y < cell; y += 16)
            for (int x = 0; x < cell; x += 16) {
                SDL_Rect r = {cx + x, cy + y, 16, 16};
                int dark = ((x + y) / 16) % 2;
                SDL_FillRect(sheet, &r, dark ? SDL_MapRGB(sheet->format, 205, 205, 215)
                                             : SDL_MapRGB(sheet->format, 235, 235, 240));
            }
        /* Natural size first, to fit the sprite without distorting it. */
        SDL_Surface *natural = IMG_Load(files[i]);
        if (!natural) {
            fprintf(stderr, "FAILED %s: %s\n", files[i], IMG_GetError());
            ++failures;
            continue;
        }
        int w = natural->w, h = natural->h;
        SDL_FreeSurface(natural);
        /* Fits the longer side, leaving 4 pixels on each edge: in a 200 cell, 64x32 scales by 3 to
           192x96. */
        double s = (double)(cell - 8) / (w > h ? w : h);
        int tw = (int)(w * s), th = (int)(h * s);
        /* Truncation can bring a very thin sprite to 0: 400x1 scales by 0.48. */
        if (tw < 1) tw = 1;
        if (th < 1) th = 1;
        SDL_RWops *rw = SDL_RWFromFile(files[i], "rb");
        SDL_Surface *img = IMG_LoadSizedSVG_RW(rw, tw, th);
        SDL_RWclose(rw);
        if (!img) {
            fprintf(stderr, "FAILED %s: %s\n", files[i], IMG_GetError());
            ++failures;
            continue;
        }
        SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
        SDL_Rect dst = {cx + (cell - img->w) / 2, cy + (cell - img->h) / 2, img->w, img->h};
        SDL_BlitSurface(img, NULL, sheet, &dst);
        SDL_FreeSurface(img);
        if (font) {
            char text[512];
            /* Drops the root and the slash collect added, so "assets/ui/a.svg" under "assets"
               reads "ui/a.svg". */
            const char *name = files[i] + (strncmp(files[i], root, rootLen) == 0 ? rootLen + 1 : 0);
            snprintf(text, sizeof text, "%s %dx%d", name, w, h);
            SDL_Color ink = {40, 30, 30, 255};
            SDL_Surface *t = TTF_RenderUTF8_Blended_Wrapped(font, text, ink, cell - 4);
            if (t) {
                SDL_Rect td = {cx + 2, cy + cell + 1, t->w, t->h};
                SDL_BlitSurface(t, NULL, sheet, &td);
                SDL_FreeSurface(t);
            }
        }
    }
    /* Saved even when some sprites failed; their cells show only the checkerboard, and the exit
       status is then 1. */
    if (IMG_SavePNG(sheet, argv[2]) != 0) {
        fprintf(stderr, "cannot write %s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    printf("%d sprites, %d failed, sheet %s\n", fileCount, failures, argv[2]);
    return failures ? 1 : 0;
}
