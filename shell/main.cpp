// prjTarvo: the parcel counter of the post office.
#include "shell/app.h"

int main(int argc, char** argv) { return shell::Main(argc, argv); }
