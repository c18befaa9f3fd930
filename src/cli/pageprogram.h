#pragma once

namespace t4e::cli {

// Whether the command line draws pages: a printing command's name anywhere
// among its words (or "file" with "--reports"). It is read before the
// options are parsed, so a folder that happens to be named "report" only
// sends the command line to the page program, which runs every command.
bool drawsPages(int argc, char *argv[]);

// Runs the page program (t4e-cli-pages, beside t4e-cli) in place of this
// process, with the same arguments, environment, folders and standard
// streams. Returns only when it cannot be
// started, after saying why; the exit status then.
int runPageProgram(char *argv[]);

// For a command that draws pages reaching a program without the page
// commands (t4e-cli hands those command lines on before): says so; the
// exit status.
int refuseWithoutPages();

} // namespace t4e::cli
