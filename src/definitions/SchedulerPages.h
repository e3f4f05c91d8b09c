#pragma once
// The scheduler's display pages, built from template files in the program's folder:
// "sched_us.cfg" / "sched_de.cfg" (one page per scheduler, "@" standing for its
// number) and "holid_us.cfg" / "holid_de.cfg" (the shared holidays page), the "_us"
// files when the device language is English; on the small display the same names
// with "_small" before ".cfg" (a narrower page: fewer captions, the holidays in two
// columns). Each line of a template is one
// clipboard record of a page object without its closing TAB CR LF.
#include <cstdint>
#include <string>

// Builds the page "__Scheduler" + n unless a page of that name exists; it is
// appended as page gPageCount + 1 with the whole display as area and becomes the
// current page.
void CreateTimerPage(int16_t n);
// Builds the page "__SchedulerHolidays" the same way (no "@" replacement).
void CreateTimerDaysPage();

// The template's file name for the current language and display.
std::string SchedulerTemplateName(bool holidays);
// The text of the template: every line followed by TAB CR LF; "@" replaced by n
// when n is above 0. Fails with error 53 when the file is missing.
std::string ReadPageTemplate(const std::string& fileName, int16_t n);
