#pragma once
// Reading form-definition files: template expansion, then one pass over the expanded text
// by the page-file parser, whose embedded scripts (and scripts written on their own) go to
// the script parser.
#include "engine/formula/PageFileParser.h"
#include "engine/formula/ScriptParser.h"
#include "engine/formula/SourceText.h"
#include "engine/formula/TemplateExpander.h"
