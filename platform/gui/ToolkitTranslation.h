#pragma once

class QTranslator;

// Loads the toolkit's own Japanese captions (the standard buttons はい,
// いいえ, キャンセル, the edit fields' context menus) into `translator` and
// installs it, whatever the desktop's language: every text of the program
// is Japanese. They come with the toolkit's translations (Debian package
// qt6-translations-l10n); without them this returns false and the toolkit's
// English captions stay. `translator` must outlive its use.
bool InstallToolkitTranslation(QTranslator& translator);
