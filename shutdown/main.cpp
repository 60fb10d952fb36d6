/*
 * Program entry: passes the instance to KavoMain and returns its exit code.
 */
#include "module1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return KavoMain(instance);
}
