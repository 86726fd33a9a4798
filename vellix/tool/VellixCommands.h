#pragma once

// Sub-commands of the vellix tool; each returns the process exit status.
int RunRtfToHtml(int argc, char** argv);
int RunTxt2Pdf(int argc, char** argv);
