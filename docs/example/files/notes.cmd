@echo off
rem Example Notes: a stand-in for the application of the worked example.
if "%1"=="/uninstalling" exit /b 0
echo Example Notes %*
