<?xml version="1.0" encoding="UTF-8"?>
<pitchlore-settings table="control" version="1">
 <row Type="DatabasePath" TypeCount="1" LoginName="JDOE" ComputerName="PC1" InfoString="/home/jdoe/plays/" InfoValue="0"/>
 <row Type="Data path" TypeCount="1" LoginName="JDOE" ComputerName="PC1" InfoString="space in key" InfoValue="0"/>
 <row Type="Address" TypeCount="1" LoginName="j.doe" ComputerName="PC1" InfoString="dot in login" InfoValue="0"/>
 <row Type="Address" TypeCount="1" LoginName="JDOE" ComputerName="" InfoString="no computer" InfoValue="0"/>
 <row Type="Address" TypeCount="101" LoginName="JDOE" ComputerName="PC1" InfoString="piece too far" InfoValue="0"/>
 <row Type="Address" TypeCount="100" LoginName="JDOE" ComputerName="PC1" InfoString="last piece allowed" InfoValue="0"/>
</pitchlore-settings>
