#!/bin/sh
# deep_content.sh SOURCE_CONTENT FOLDER: copies the game's content to FOLDER with a game scene whose
# one object's position is nested 100,000 lists deep, the way a damaged or hostile file can be.
set -e
rm -rf "$2"
cp -r "$1" "$2"
{
  printf '{"objects": [{"name": "Deep", "position": '
  head -c 100000 /dev/zero | tr '\0' '['
  head -c 100000 /dev/zero | tr '\0' ']'
  printf '}]}\n'
} > "$2/scenes/game.json"
