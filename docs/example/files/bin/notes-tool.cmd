@echo off
echo notes-tool: on the Path
